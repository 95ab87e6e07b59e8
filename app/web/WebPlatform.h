#pragma once

// The browser platform's calls, implemented in web/platform.js.
extern "C" {
int scoop_web_can_vibrate();
int scoop_web_vibrate(int milliseconds);
void scoop_web_resume_audio_on_input();
void scoop_web_sync_storage();
void scoop_web_first_frame();
void scoop_web_viewport_size(int* width, int* height);
// 1 when scene `index`'s files are in the content folder, 0 while they arrive (`share` of them so
// far), -1 when they could not be fetched (`error` says why).
int scoop_web_scene_request(int index, float* share, char* error, int errorSize);
}
