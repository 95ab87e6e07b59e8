package scoop.test;

/** Stands in for the Android vibrator service and records what it is asked to do. */
public class RecordingVibrator {
    private final boolean callsThrow;

    RecordingVibrator(boolean callsThrow) {
        this.callsThrow = callsThrow;
    }

    public void vibrate(long milliseconds) {
        TestPlayer.record("vibrate(" + milliseconds + ")");
        // As a device does when the app lacks the VIBRATE permission.
        if (callsThrow) {
            throw new SecurityException("Requires VIBRATE permission");
        }
    }

    public void cancel() {
        TestPlayer.record("cancel()");
        if (callsThrow) {
            throw new SecurityException("Requires VIBRATE permission");
        }
    }
}
