// What the page shows around and instead of the game: the portrait frame the game is drawn in
// (the whole screen on a phone held upright, centred with the sides filled on a landscape
// screen), the screen's safe area inside that frame, the "turn your phone" screen when the
// frame would be too small to play, and the screens that say why the game cannot start (no
// WebGL 2, no WebAssembly) or that its progress will not be kept (no storage).

// The frame is never wider than 3:4; a phone or a tablet held upright is narrower and fills it.
const MAX_ASPECT = 3 / 4;
// Below this height (CSS px) the game's text is too small to read: a phone held sideways.
// Tests may lower it through window.scoopLayoutOptions to show the frame there.
const MIN_FRAME_HEIGHT = (window.scoopLayoutOptions && window.scoopLayoutOptions.minFrameHeight) ?? 480;

const GREEN = '#298c52';
const DARK_GREEN = '#14452a';
const GOLD = '#ffd126';

const style = document.createElement('style');
style.textContent = `
  html, body { background: radial-gradient(ellipse at 50% 35%, ${GREEN} 0%, #1e6b3e 45%, ${DARK_GREEN} 100%) fixed; }
  #canvas { position: fixed; left: 0; top: 0; }
  #safe-probe { position: fixed; visibility: hidden; pointer-events: none;
                padding: env(safe-area-inset-top, 0px) env(safe-area-inset-right, 0px)
                         env(safe-area-inset-bottom, 0px) env(safe-area-inset-left, 0px); }
  .scoop-screen { position: fixed; inset: 0; display: none; flex-direction: column; align-items: center;
                  justify-content: center; gap: 18px; box-sizing: border-box;
                  padding: max(24px, env(safe-area-inset-top)) max(24px, env(safe-area-inset-right))
                           max(24px, env(safe-area-inset-bottom)) max(24px, env(safe-area-inset-left));
                  background: radial-gradient(ellipse at 50% 35%, ${GREEN} 0%, #1e6b3e 50%, ${DARK_GREEN} 100%);
                  color: #fff; font: 700 18px/1.35 "DejaVu Sans", Verdana, sans-serif; text-align: center;
                  z-index: 10; user-select: none; -webkit-user-select: none; }
  .scoop-screen h1 { margin: 0; color: ${GOLD}; font-size: 64px; letter-spacing: 2px;
                     text-shadow: 0 4px 0 rgba(0, 0, 0, 0.25); }
  .scoop-screen h2 { margin: 0; font-size: 24px; }
  .scoop-screen p { margin: 0; max-width: 22em; color: #e4f3e8; font-weight: 600; }
  .scoop-screen .phone { width: 46px; height: 80px; border: 6px solid #fff; border-radius: 10px;
                         animation: scoop-turn 2.4s ease-in-out infinite; }
  @keyframes scoop-turn { 0%, 30% { transform: rotate(-90deg); } 60%, 100% { transform: rotate(0deg); } }
  #scoop-notice { position: fixed; display: none; box-sizing: border-box; padding: 8px 12px; border-radius: 12px;
                  background: rgba(27, 34, 51, 0.9); color: #fff; font: 600 12px/1.3 "DejaVu Sans", Verdana, sans-serif;
                  text-align: center; z-index: 5; border-left: 6px solid ${GOLD}; }
  #scoop-notice b { color: ${GOLD}; display: block; font-size: 14px; margin-bottom: 2px; }
`;
document.head.appendChild(style);

const probe = document.createElement('div');
probe.id = 'safe-probe';
document.body.appendChild(probe);

function screen(id, html) {
  const el = document.createElement('div');
  el.className = 'scoop-screen';
  el.id = id;
  el.innerHTML = html;
  document.body.appendChild(el);
  return el;
}

const turnScreen = screen('scoop-turn', `<h1>SCOOP</h1><div class="phone"></div>
  <h2>TURN YOUR PHONE UPRIGHT</h2><p>The town is taller than it is wide: the game plays in portrait.</p>`);

// The screen's safe insets as the browser gives them (env(safe-area-inset-*)), in CSS px.
function pageInsets() {
  const s = getComputedStyle(probe);
  const px = (v) => Math.max(0, parseFloat(v) || 0);
  return { top: px(s.paddingTop), right: px(s.paddingRight), bottom: px(s.paddingBottom), left: px(s.paddingLeft) };
}

// The frame for a viewport and its insets: its place, the insets that fall on it, and whether
// it is too small to play.
function frameFor(width, height, page, minHeight = MIN_FRAME_HEIGHT) {
  const w = Math.min(width, Math.floor(height * MAX_ASPECT));
  const frame = { x: Math.floor((width - w) / 2), y: 0, width: w, height };
  const insets = {
    top: Math.max(0, page.top - frame.y),
    right: Math.max(0, page.right - (width - frame.x - frame.width)),
    bottom: Math.max(0, page.bottom - (height - frame.y - frame.height)),
    left: Math.max(0, page.left - frame.x),
  };
  return { frame, insets, page, turn: width > height && height < minHeight };
}

let current = frameFor(window.innerWidth, window.innerHeight, pageInsets());
let canvas = null;

let applied = '';
function apply() {
  const next = frameFor(window.innerWidth, window.innerHeight, pageInsets());
  // The page's styles are written only when the layout changed: every frame's writes would
  // make the browser work its styles out again for nothing.
  const key = JSON.stringify(next);
  if (key === applied) return;
  applied = key;
  current = next;
  const { frame, turn } = current;
  if (canvas) {
    canvas.style.left = `${frame.x}px`;
    canvas.style.top = `${frame.y}px`;
    canvas.style.visibility = turn ? 'hidden' : 'visible';
  }
  turnScreen.style.display = turn ? 'flex' : 'none';
  placeNotice();
}

// Laid out again when the screen may have changed: a turned phone, a resized window, the
// browser's bars coming and going. The insets can change without a resize (a phone's status
// bar), so they are also looked at twice a second; reading them costs a style pass, too much
// for every frame of a low-end phone.
function follow() {
  for (const [target, event] of [[window, 'resize'], [window, 'orientationchange'], [window.visualViewport, 'resize']]) {
    if (target) target.addEventListener(event, apply);
  }
  setInterval(apply, 500);
  apply();
}

// Starts laying out the game's canvas; the returned function is what the game reads each frame.
export function startLayout(gameCanvas) {
  canvas = gameCanvas;
  canvas.style.width = `${current.frame.width}px`;
  canvas.style.height = `${current.frame.height}px`;
  follow();
  return () => current;
}

// Why this browser cannot run the game, or null when it can.
export function missingFeature() {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') return 'webassembly';
  try {
    if (!document.createElement('canvas').getContext('webgl2')) return 'webgl2';
  } catch (e) {
    return 'webgl2';
  }
  return null;
}

const failures = {
  webassembly: ['THIS BROWSER CANNOT RUN THE GAME',
    'Scoop needs WebAssembly, which this browser does not have or has switched off. Try an up-to-date Chrome, Safari or Firefox.'],
  webgl2: ['NO 3D GRAPHICS HERE',
    'Scoop draws its town with WebGL 2, which this browser or device does not offer, or has switched off. ' +
    'Try an up-to-date Chrome, Safari or Firefox, or turn hardware acceleration back on.'],
};

// A screen in the game's look saying why it cannot start, over everything else.
export function showFailure(kind) {
  const [title, text] = failures[kind];
  const el = screen('scoop-failure', '<h1>SCOOP</h1><h2></h2><p></p>');
  el.querySelector('h2').textContent = title;
  el.querySelector('p').textContent = text;
  el.dataset.kind = kind;
  el.style.display = 'flex';
  el.style.zIndex = '20';
}

let notice = null;
function placeNotice() {
  if (!notice || notice.style.display === 'none') return;
  const { frame, insets } = current;
  const margin = 12;
  notice.style.left = `${frame.x + insets.left + margin}px`;
  notice.style.width = `${frame.width - insets.left - insets.right - 2 * margin}px`;
  // Under the HUD's top bar and its buttons, above the road ahead; clear of the notch.
  notice.style.top = `${frame.y + insets.top + Math.round(frame.height * 0.19)}px`;
}

// How long the storage notice stays unless tapped away.
const NOTICE_MS = 15000;

// The game plays on, but nothing it saves outlives the page: say so once.
export function showNoStorage(detail) {
  if (notice) return;
  notice = document.createElement('div');
  notice.id = 'scoop-notice';
  const head = document.createElement('b');
  head.textContent = 'PROGRESS WILL NOT BE KEPT';
  notice.append(head, detail ||
    'This browser keeps no data for the game (private browsing?). Play on: money and stars go when the page closes.',
  ' Tap to close.');
  const hide = () => { notice.style.display = 'none'; };
  notice.addEventListener('pointerup', hide);
  setTimeout(hide, NOTICE_MS);
  document.body.appendChild(notice);
  notice.style.display = 'block';
  placeNotice();
}

// The game's status for the page's tests, with what the page adds: the frame, the turn screen,
// the HUD in page coordinates, the storage notice and the sound's state.
export function status(game, module) {
  const { frame, insets, page, turn } = current;
  const out = { ...game, frame, frameSafeArea: insets, pageSafeArea: page, turn };
  if (game.hud) out.hud = { ...game.hud, x: game.hud.x + frame.x, y: game.hud.y + frame.y };
  out.storageNotice = !!notice && notice.style.display !== 'none';
  out.audio = module.scoopAudioState ? module.scoopAudioState() : 'none';
  return out;
}
