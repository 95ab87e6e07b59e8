#pragma once

// The browser platform's calls, implemented in web/platform.js.
extern "C" {
int scoop_web_can_vibrate();
int scoop_web_vibrate(int milliseconds);
void scoop_web_resume_audio_on_input();
// The Web Audio context under OpenAL: 0 none yet, 1 suspended (no touch yet), 2 running, 3 closed.
int scoop_web_audio_state();
void scoop_web_sync_storage();
void scoop_web_first_frame();
void scoop_web_viewport_size(int* width, int* height);
// 1 when scene `index`'s files are in the content folder, 0 while they arrive (`share` of them so
// far), -1 when they could not be fetched (`error` says why).
int scoop_web_scene_request(int index, float* share, char* error, int errorSize);
// 1 once the sounds are in the content folder (they come after the first frame).
int scoop_web_sounds_ready();
// The whole content's hash as 16 hex digits (the page's build knows it; "" when it does not).
void scoop_web_content_hash(char* out, int size);
// Hands the bytes to the player as a downloaded replay file.
void scoop_web_save_file(const unsigned char* data, int size);
// The covered edges of the game's frame (a notch, the home indicator), in CSS pixels.
void scoop_web_safe_area(float* top, float* right, float* bottom, float* left);
// 1 while the page asks the player to turn the phone upright instead of showing the game.
int scoop_web_turn_needed();
// A line on the page for the player about their saved game, for `seconds` (0: until the next).
void scoop_web_note(const char* text, int seconds);
}
