package scoop.test;

/** Stands in for the Android activity: it hands out the vibrator service by name. */
public class TestActivity {
    private final int serviceMode;
    private final RecordingVibrator vibrator;

    TestActivity(int serviceMode, RecordingVibrator vibrator) {
        this.serviceMode = serviceMode;
        this.vibrator = vibrator;
    }

    public Object getSystemService(String name) {
        TestPlayer.record("getSystemService(" + name + ")");
        if (serviceMode == TestPlayer.SERVICE_THROWS) {
            throw new IllegalStateException("system services not ready");
        }
        if (serviceMode == TestPlayer.SERVICE_MISSING || !"vibrator".equals(name)) {
            return null;
        }
        return vibrator;
    }
}
