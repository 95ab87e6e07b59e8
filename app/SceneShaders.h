/*
 * Draws instanced meshes with one pair of shader stages: the vertex stage places each vertex by
 * its instance's model matrix, and the fragment stage chooses a look from the fourth number of the
 * instance's emission. The outs of the first and the ins of the second must agree in name and
 * type. Locations 0 to 2 are the mesh's vertex data and 3 to 9 the instance's, and the vertex
 * arrays must be set up to match.
 */
#pragma once

// The scene's shader bodies (GLSL ES 3.00 subset; GlShader adds the version line).
namespace scoop::shaders {

// A model column is a unit axis times its scale, so dividing by its squared length and multiplying
// by the column leaves one over the scale: for scale 2, 1 / 4 * 2 = 0.5. The 1e-8 keeps a zero
// scale from dividing by zero. vRawUv stays untiled, as glass edges and discs are measured across
// the whole face.
inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iUv;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec2 vRawUv;
out vec4 vColor;
out vec4 vEmission;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    mat3 m = mat3(model);
    // Inverse-transpose of rotation times scale, without a matrix inverse per vertex.
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s2, vec3(1e-8)));
    vUv = aUv * iUv.xy + iUv.zw;
    vRawUv = aUv;
    vColor = iColor;
    vEmission = iEmission;
    gl_Position = uViewProj * (model * vec4(aPos, 1.0));
}
)";

// Adding 0.5 makes an interpolated 2.9999 count as 3. Pattern 6 must be tested before the discs,
// which take 4 and above. Untinted glass by day has alpha 0.12 inside and 0.12 + 0.5 = 0.62 at an
// edge; by night 0.04 and 0.46. Back faces turn their normal round before lighting.
inline constexpr const char* kSceneFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec2 vRawUv;
in vec4 vColor;
in vec4 vEmission;
uniform vec3 uLightDir;
uniform float uEmissionScale;
out vec4 fragColor;
void main() {
    int pattern = int(vEmission.w + 0.5);
    vec4 base = vColor;
    if (pattern == 6) {
        // See-through: a faint glass with the box's edges drawn, whatever the colour's alpha,
        // so a house that turns see-through still shows where it stands. At night (the lights
        // on) a pale glass would light up the dark town behind it: it is a dim blue one there.
        float night = clamp(uEmissionScale, 0.0, 1.0);
        if (dot(vEmission.rgb, vEmission.rgb) > 0.0) {
            // A tinted glass without edges (a tree's crown has none): its material's glow colour.
            fragColor = vec4(vEmission.rgb * mix(1.0, 0.5, night), 0.14);
            return;
        }
        vec2 e = min(vRawUv, vec2(1.0) - vRawUv);
        float edge = 1.0 - smoothstep(0.0, 0.035, min(e.x, e.y));
        vec3 glass = mix(vec3(0.96, 0.98, 1.0), vec3(0.45, 0.55, 0.72), night);
        fragColor = vec4(glass, mix(0.12, 0.04, night) + mix(0.5, 0.42, night) * edge);
        return;
    }
    if (pattern >= 4) {
        // Blob shadows and particles: unlit soft discs.
        float d = length(vRawUv - vec2(0.5)) * 2.0;
        float edge = pattern == 4 ? 0.45 : 0.2;
        fragColor = vec4(base.rgb, base.a * (1.0 - smoothstep(edge, 1.0, d)));
        return;
    }
    if (pattern == 1) {
        base.rgb *= mix(1.0, 0.7, step(0.5, fract(vUv.x * 4.0)));
    } else if (pattern == 2) {
        vec2 cell = floor(vUv * 4.0);
        base.rgb *= mix(1.0, 0.82, mod(cell.x + cell.y, 2.0));
    } else if (pattern == 3) {
        float line = step(abs(fract(vUv.x) - 0.5), 0.022) * step(fract(vUv.y * 2.0), 0.5);
        base.rgb = mix(base.rgb, vec3(0.97, 0.95, 0.86), line);
    }
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 light = vec3(0.52, 0.54, 0.60) * (0.8 + 0.2 * sky) + vec3(0.56, 0.54, 0.50) * diffuse;
    fragColor = vec4(base.rgb * light + vEmission.rgb * uEmissionScale, base.a);
}
)";

}  // namespace scoop::shaders
