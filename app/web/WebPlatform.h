#pragma once

// The browser platform's calls, implemented in web/platform.js.
extern "C" {
int scoop_web_can_vibrate();
int scoop_web_vibrate(int milliseconds);
void scoop_web_resume_audio_on_input();
void scoop_web_sync_storage();
void scoop_web_first_frame();
void scoop_web_viewport_size(int* width, int* height);
void scoop_web_watch_viewport(int* size);
}
