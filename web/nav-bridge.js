// The browser's navigation back end: the engine's navigation calls (engine/navigation/web/)
// carried out by @recast-navigation/wasm, a separate WebAssembly module with its own heap.
// Objects live in a handle table; vectors cross through the two modules' heaps.
// Module.scoopRecast is the initialised package, set before main runs (nav-init.js).

mergeInto(LibraryManager.library, {
  $SCOOPNAV: {
    objs: [null],
    R: function () { return Module['scoopRecast']; },
    detour: null,
    ok: function (status) {
      if (!SCOOPNAV.detour) SCOOPNAV.detour = new (SCOOPNAV.R().Detour)();
      return SCOOPNAV.detour.statusSucceed(status);
    },
    put: function (o) { SCOOPNAV.objs.push(o); return SCOOPNAV.objs.length - 1; },
    vec: function (ptr) { var i = ptr >> 2; return [HEAPF32[i], HEAPF32[i + 1], HEAPF32[i + 2]]; },
    setVec: function (ptr, v) { var i = ptr >> 2; HEAPF32[i] = v[0]; HEAPF32[i + 1] = v[1]; HEAPF32[i + 2] = v[2]; },
    floats: function (R, ptr, n) {
      var a = new R.FloatArray();
      a.copy(Array.from(HEAPF32.subarray(ptr >> 2, (ptr >> 2) + n)), n);
      return a;
    },
    lastTile: null,
  },

  // Recast's pipeline as the native builder runs it. cfgF: cs, ch, slope, maxSimplificationError,
  // detailSampleDist, detailSampleMaxError, bmin[3], bmax[3], agentHeight, agentRadius,
  // agentClimb. cfgI: width, height, walkableHeight, walkableClimb, walkableRadius, maxEdgeLen,
  // minRegionArea, mergeRegionArea, maxVertsPerPoly, monotone. obstacles: per footprint
  // minY, maxY, corner count, then x, z per corner. Returns 0 built (tile size and polygon
  // count written out), 1 nothing left to walk on, or the failed step (2 and up).
  scoop_nav_recast__deps: ['$SCOOPNAV'],
  scoop_nav_recast: function (verts, nv, tris, nt, obstacles, nobst, cfgF, cfgI, outSize, outPolys) {
    var R = SCOOPNAV.R();
    var f = HEAPF32.subarray(cfgF >> 2, (cfgF >> 2) + 15);
    var c = HEAP32.subarray(cfgI >> 2, (cfgI >> 2) + 10);
    var cs = f[0], ch = f[1];
    var rc = new R.Recast();
    var ctx = new R.rcContext();
    var vArr = SCOOPNAV.floats(R, verts, nv * 3);
    var tArr = new R.IntArray();
    tArr.copy(Array.from(HEAP32.subarray(tris >> 2, (tris >> 2) + nt * 3)), nt * 3);
    var areas = new R.UnsignedCharArray();
    areas.copy(new Array(nt).fill(0), nt);
    var bmin = [f[6], f[7], f[8]], bmax = [f[9], f[10], f[11]];
    var solid = rc.allocHeightfield();
    var chf = null, cset = null, pmesh = null, dmesh = null;
    var done = function (code) {
      if (solid) rc.freeHeightfield(solid);
      if (chf) rc.freeCompactHeightfield(chf);
      if (cset) rc.freeContourSet(cset);
      if (pmesh) rc.freePolyMesh(pmesh);
      if (dmesh) rc.freePolyMeshDetail(dmesh);
      vArr.free(); tArr.free(); areas.free();
      R.destroy(vArr); R.destroy(tArr); R.destroy(areas); R.destroy(ctx); R.destroy(rc);
      return code;
    };
    if (!rc.createHeightfield(ctx, solid, c[0], c[1], bmin, bmax, cs, ch)) return done(2);
    rc.markWalkableTriangles(ctx, f[2], vArr, nv, tArr, nt, areas);
    if (!rc.rasterizeTriangles(ctx, vArr, nv, tArr, areas, nt, solid, c[3])) return done(3);
    rc.filterLowHangingWalkableObstacles(ctx, c[3], solid);
    rc.filterLedgeSpans(ctx, c[2], c[3], solid);
    rc.filterWalkableLowHeightSpans(ctx, c[2], solid);
    chf = rc.allocCompactHeightfield();
    if (!rc.buildCompactHeightfield(ctx, c[2], c[3], solid, chf)) return done(4);
    rc.freeHeightfield(solid);
    solid = null;
    var o = obstacles >> 2;
    for (var k = 0; k < nobst; ++k) {
      var minY = HEAPF32[o], maxY = HEAPF32[o + 1], n = HEAP32[o + 2];
      o += 3;
      var corners = [];
      for (var j = 0; j < n; ++j) corners.push(HEAPF32[o + 2 * j], minY, HEAPF32[o + 2 * j + 1]);
      o += 2 * n;
      var cArr = new R.FloatArray();
      cArr.copy(corners, corners.length);
      rc.markConvexPolyArea(ctx, cArr, n, minY, maxY + ch, 0, chf);
      cArr.free();
      R.destroy(cArr);
    }
    if (!rc.erodeWalkableArea(ctx, c[4], chf)) return done(5);
    var regions = c[9]
      ? rc.buildRegionsMonotone(ctx, chf, 0, c[6], c[7])
      : rc.buildDistanceField(ctx, chf) && rc.buildRegions(ctx, chf, 0, c[6], c[7]);
    if (!regions) return done(6);
    cset = rc.allocContourSet();
    if (!rc.buildContours(ctx, chf, f[3], c[5], cset, R.RC_CONTOUR_TESS_WALL_EDGES)) return done(7);
    pmesh = rc.allocPolyMesh();
    if (!rc.buildPolyMesh(ctx, cset, c[8], pmesh)) return done(8);
    dmesh = rc.allocPolyMeshDetail();
    if (!rc.buildPolyMeshDetail(ctx, pmesh, chf, f[4], f[5], dmesh)) return done(9);
    var npolys = pmesh.get_npolys();
    if (npolys === 0) return done(1);
    // The default query filter passes only polygons with a flag set.
    for (var p = 0; p < npolys; ++p) pmesh.set_flags(p, 1);
    var params = new R.dtNavMeshCreateParams();
    var builder = new R.DetourNavMeshBuilder();
    builder.setPolyMeshCreateParams(params, pmesh);
    builder.setPolyMeshDetailCreateParams(params, dmesh);
    params.set_walkableHeight(f[12]);
    params.set_walkableRadius(f[13]);
    params.set_walkableClimb(f[14]);
    for (var a = 0; a < 3; ++a) {
      params.set_bmin(a, pmesh.get_bmin(a));
      params.set_bmax(a, pmesh.get_bmax(a));
    }
    params.set_cs(cs);
    params.set_ch(ch);
    params.set_buildBvTree(true);
    var made = builder.createNavMeshData(params);
    var ok = made.get_success();
    if (ok) {
      var data = made.get_navMeshData();
      var size = data.get_size();
      var at = data.getDataPointer();
      SCOOPNAV.lastTile = R.HEAPU8.slice(at, at + size);
      data.free();
    }
    R.destroy(made); R.destroy(builder); R.destroy(params);
    if (!ok) return done(10);
    HEAP32[outSize >> 2] = SCOOPNAV.lastTile.length;
    HEAP32[outPolys >> 2] = npolys;
    return done(0);
  },

  // Copies the tile the last successful scoop_nav_recast made.
  scoop_nav_take_tile__deps: ['$SCOOPNAV'],
  scoop_nav_take_tile: function (dst) {
    if (SCOOPNAV.lastTile) HEAPU8.set(SCOOPNAV.lastTile, dst);
    SCOOPNAV.lastTile = null;
  },

  // A mesh of one tile with its query and the walk filter; 0 when the data is refused.
  scoop_nav_mesh_create__deps: ['$SCOOPNAV'],
  scoop_nav_mesh_create: function (data, size, maxNodes) {
    var R = SCOOPNAV.R();
    var arr = new R.UnsignedCharArray();
    arr.copy(Array.from(HEAPU8.subarray(data, data + size)), size);
    var nm = new R.NavMesh();
    // The mesh owns the tile data from here on (Detour frees it with the mesh).
    if (!nm.initSolo(arr)) {
      arr.free();
      R.destroy(nm);
      return 0;
    }
    var q = new R.NavMeshQuery();
    q.init(nm, maxNodes);
    var filter = new R.dtQueryFilter();
    filter.setIncludeFlags(1);
    filter.setExcludeFlags(0);
    return SCOOPNAV.put({
      nm: nm, q: q, filter: filter,
      ref: new R.UnsignedIntRef(), pt: new R.Vec3(), over: new R.BoolRef(), height: new R.FloatRef(),
      visited: new R.UnsignedIntArray(),
    });
  },

  scoop_nav_mesh_destroy__deps: ['$SCOOPNAV'],
  scoop_nav_mesh_destroy: function (h) {
    var R = SCOOPNAV.R(), m = SCOOPNAV.objs[h];
    if (!m) return;
    m.visited.free();
    [m.ref, m.pt, m.over, m.height, m.visited, m.filter, m.q].forEach(function (o) { R.destroy(o); });
    m.nm.destroy();
    SCOOPNAV.objs[h] = null;
  },

  // The nearest polygon's ref (0 for none) and the nearest point on it.
  scoop_nav_nearest__deps: ['$SCOOPNAV'],
  scoop_nav_nearest: function (h, centre, half, outPos) {
    var R = SCOOPNAV.R(), m = SCOOPNAV.objs[h];
    var status = m.q.findNearestPoly(SCOOPNAV.vec(centre), SCOOPNAV.vec(half), m.filter, m.ref, m.pt, m.over);
    var ref = m.ref.get_value();
    if (!SCOOPNAV.ok(status) || ref === 0) return 0;
    SCOOPNAV.setVec(outPos, [m.pt.get_x(), m.pt.get_y(), m.pt.get_z()]);
    return ref;
  },

  // Corners of the complete path between two located points: their count, -1 when there is
  // none (a partial path ends short of the goal's polygon and counts as none).
  scoop_nav_find_path__deps: ['$SCOOPNAV'],
  scoop_nav_find_path: function (h, startRef, endRef, start, end, maxPath, outCorners, maxCorners) {
    var R = SCOOPNAV.R(), m = SCOOPNAV.objs[h];
    var s = SCOOPNAV.vec(start), e = SCOOPNAV.vec(end);
    var path = new R.UnsignedIntArray();
    var status = m.q.findPath(startRef >>> 0, endRef >>> 0, s, e, m.filter, path, maxPath);
    var count = path.get_size();
    var result = -1;
    if (SCOOPNAV.ok(status) && count > 0 && (path.get(count - 1) >>> 0) === (endRef >>> 0)) {
      var corners = new R.FloatArray(), flags = new R.UnsignedCharArray(), refs = new R.UnsignedIntArray();
      var n = new R.IntRef();
      status = m.q.findStraightPath(s, e, path, corners, flags, refs, n, maxCorners, 0);
      var cn = n.get_value();
      if (SCOOPNAV.ok(status) && cn > 0) {
        for (var i = 0; i < cn * 3; ++i) HEAPF32[(outCorners >> 2) + i] = corners.get(i);
        result = cn;
      }
      corners.free(); flags.free(); refs.free();
      R.destroy(corners); R.destroy(flags); R.destroy(refs); R.destroy(n);
    }
    path.free();
    R.destroy(path);
    return result;
  },

  // Slides from pos on polygon ref towards target along the surface; writes the end point
  // (with the surface height) and returns the polygon it ends on, 0 on failure.
  scoop_nav_move_along__deps: ['$SCOOPNAV'],
  scoop_nav_move_along: function (h, ref, pos, target, outPos) {
    var R = SCOOPNAV.R(), m = SCOOPNAV.objs[h];
    var status = m.q.moveAlongSurface(ref >>> 0, SCOOPNAV.vec(pos), SCOOPNAV.vec(target), m.filter, m.pt, m.visited, 16);
    var n = m.visited.get_size();
    var result = 0;
    if (SCOOPNAV.ok(status) && n > 0) {
      result = m.visited.get(n - 1) >>> 0;
      var p = [m.pt.get_x(), m.pt.get_y(), m.pt.get_z()];
      if (SCOOPNAV.ok(m.q.getPolyHeight(result, p, m.height))) p[1] = m.height.get_value();
      SCOOPNAV.setVec(outPos, p);
    }
    return result;
  },

  // A crowd on the mesh with the walk filter and medium avoidance; 0 when it cannot be made.
  scoop_nav_crowd_create__deps: ['$SCOOPNAV'],
  scoop_nav_crowd_create: function (meshHandle, maxAgents, maxRadius) {
    var R = SCOOPNAV.R(), m = SCOOPNAV.objs[meshHandle];
    var crowd = new R.dtCrowd();
    if (!crowd.init(maxAgents, maxRadius, m.nm.getNavMesh())) return 0;
    var filter = crowd.getEditableFilter(0);
    filter.setIncludeFlags(1);
    filter.setExcludeFlags(0);
    var avoidance = crowd.getObstacleAvoidanceParams(0);
    avoidance.set_velBias(0.5);
    avoidance.set_adaptiveDivs(5);
    avoidance.set_adaptiveRings(2);
    avoidance.set_adaptiveDepth(2);
    crowd.setObstacleAvoidanceParams(0, avoidance);
    return SCOOPNAV.put({ crowd: crowd, params: new R.dtCrowdAgentParams() });
  },

  scoop_nav_crowd_destroy__deps: ['$SCOOPNAV'],
  scoop_nav_crowd_destroy: function (h) {
    var R = SCOOPNAV.R(), c = SCOOPNAV.objs[h];
    if (!c) return;
    R.destroy(c.params);
    R.destroy(c.crowd);
    SCOOPNAV.objs[h] = null;
  },

  // p: radius, height, acceleration, speed. Returns the agent's index or -1.
  scoop_nav_crowd_add: function (h, pos, p) {
    var c = SCOOPNAV.objs[h];
    _scoop_nav_fill_params(c.params, p);
    return c.crowd.addAgent(SCOOPNAV.vec(pos), c.params);
  },

  scoop_nav_crowd_set_params: function (h, idx, p) {
    var c = SCOOPNAV.objs[h];
    _scoop_nav_fill_params(c.params, p);
    c.crowd.updateAgentParameters(idx, c.params);
  },

  $_scoop_nav_fill_params: function (params, p) {
    var i = p >> 2;
    var radius = HEAPF32[i];
    params.set_radius(radius);
    params.set_height(HEAPF32[i + 1]);
    params.set_maxAcceleration(HEAPF32[i + 2]);
    params.set_maxSpeed(HEAPF32[i + 3]);
    params.set_collisionQueryRange(radius * 8.0);
    params.set_pathOptimizationRange(radius * 30.0);
    params.set_separationWeight(2.0);
    // anticipate turns, obstacle avoidance, separation, visibility and topology optimisation
    params.set_updateFlags(1 | 2 | 4 | 8 | 16);
    params.set_obstacleAvoidanceType(0);
    params.set_queryFilterType(0);
  },
  scoop_nav_crowd_add__deps: ['$SCOOPNAV', '$_scoop_nav_fill_params'],
  scoop_nav_crowd_set_params__deps: ['$SCOOPNAV', '$_scoop_nav_fill_params'],

  scoop_nav_crowd_remove__deps: ['$SCOOPNAV'],
  scoop_nav_crowd_remove: function (h, idx) { SCOOPNAV.objs[h].crowd.removeAgent(idx); },

  scoop_nav_crowd_request__deps: ['$SCOOPNAV'],
  scoop_nav_crowd_request: function (h, idx, ref, pos) {
    return SCOOPNAV.objs[h].crowd.requestMoveTarget(idx, ref >>> 0, SCOOPNAV.vec(pos)) ? 1 : 0;
  },

  scoop_nav_crowd_reset_target__deps: ['$SCOOPNAV'],
  scoop_nav_crowd_reset_target: function (h, idx) { SCOOPNAV.objs[h].crowd.resetMoveTarget(idx); },

  // Reads an agent: state (1 walking), position and velocity.
  scoop_nav_crowd_agent__deps: ['$SCOOPNAV'],
  scoop_nav_crowd_agent: function (h, idx, outPos, outVel) {
    var a = SCOOPNAV.objs[h].crowd.getAgent(idx);
    if (outPos) SCOOPNAV.setVec(outPos, [a.get_npos(0), a.get_npos(1), a.get_npos(2)]);
    if (outVel) SCOOPNAV.setVec(outVel, [a.get_vel(0), a.get_vel(1), a.get_vel(2)]);
    return a.get_state();
  },

  // Puts an agent at pos on polygon ref with the given velocity (its path corridor restarts
  // there); vel also becomes the desired velocity the others see.
  scoop_nav_crowd_place__deps: ['$SCOOPNAV'],
  scoop_nav_crowd_place: function (h, idx, ref, pos, vel) {
    var a = SCOOPNAV.objs[h].crowd.getEditableAgent(idx);
    var p = SCOOPNAV.vec(pos), v = SCOOPNAV.vec(vel);
    a.get_corridor().reset(ref >>> 0, p);
    for (var k = 0; k < 3; ++k) {
      a.set_npos(k, p[k]);
      a.set_vel(k, v[k]);
      a.set_dvel(k, v[k]);
    }
  },

  scoop_nav_crowd_set_velocity__deps: ['$SCOOPNAV'],
  scoop_nav_crowd_set_velocity: function (h, idx, vel) {
    var a = SCOOPNAV.objs[h].crowd.getEditableAgent(idx);
    var v = SCOOPNAV.vec(vel);
    for (var k = 0; k < 3; ++k) {
      a.set_vel(k, v[k]);
      a.set_dvel(k, v[k]);
    }
  },

  scoop_nav_crowd_update__deps: ['$SCOOPNAV'],
  scoop_nav_crowd_update: function (h, dt) { SCOOPNAV.objs[h].crowd.update(dt, null); },
});
