/*
 * Sends a script of plays, updates and a mute through the AudioBackend interface, then reads the
 * log back from the recorder itself. Each Update moves the frame number on by one, while the
 * sequence number counts plays regardless of frames. Muting is noted on a play and does not keep
 * it out of the list.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"

namespace scoop {
namespace {

TEST(RecordingAudioBackend, RecordsEachPlayWithItsFrameOrderAndValues) {
    AudioClip money("MoneySound", 1, 22050, {1});
    AudioClip trash("GetTrash", 1, 22050, {1});
    RecordingAudioBackend audio;
    AudioBackend& backend = audio;  // the game only sees the interface

    backend.PlayOneShot(money, 1.0f, 1.0f);
    backend.Update();
    backend.PlayOneShot(trash, 0.5f, 1.2f);
    backend.PlayOneShot(money, 3.0f, 0.0f);  // recorded as asked; clamping is a device's business
    backend.Update();
    backend.SetMuted(true);
    backend.PlayOneShot(trash, 1.0f, 1.0f);

    // Fatal, because the loop below indexes four entries.
    ASSERT_EQ(audio.Plays().size(), 4u);
    struct Expected {
        const char* clip;
        float volume, pitch;
        std::uint64_t frame, sequence;
        bool muted;
    };
    // The first play comes before any Update, so it has frame 0. The next two share frame 1 with
    // sequences 1 and 2, and the last follows the second Update and the mute.
    const Expected expected[] = {
        {"MoneySound", 1.0f, 1.0f, 0, 0, false},
        {"GetTrash", 0.5f, 1.2f, 1, 1, false},
        {"MoneySound", 3.0f, 0.0f, 1, 2, false},
        {"GetTrash", 1.0f, 1.0f, 2, 3, true},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const AudioPlay& play = audio.Plays()[i];
        EXPECT_EQ(play.clipName, expected[i].clip);
        EXPECT_EQ(play.volumeScale, expected[i].volume);
        EXPECT_EQ(play.pitch, expected[i].pitch);
        EXPECT_EQ(play.frame, expected[i].frame);
        EXPECT_EQ(play.sequence, expected[i].sequence);
        EXPECT_EQ(play.muted, expected[i].muted);
    }
    EXPECT_EQ(audio.CountOf("MoneySound"), 2);
    ASSERT_EQ(audio.PlaysOf("GetTrash").size(), 2u);
    EXPECT_EQ(audio.PlaysOf("GetTrash")[1].sequence, 3u);
    // A name that was never played counts as zero.
    EXPECT_EQ(audio.CountOf("ChestSound"), 0);
    EXPECT_TRUE(backend.IsMuted());

    // Clearing starts a fresh list but keeps counting, so plays stay ordered across a clear.
    audio.Clear();
    backend.PlayOneShot(money, 1.0f, 1.0f);
    ASSERT_EQ(audio.Plays().size(), 1u);
    // The four earlier plays used 0 to 3. The frame is still 2, since no Update has run since.
    EXPECT_EQ(audio.Plays()[0].sequence, 4u);
    EXPECT_EQ(audio.Plays()[0].frame, 2u);
}

}  // namespace
}  // namespace scoop
