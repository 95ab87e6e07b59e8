package scoop.test;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/** Stands in for the engine's player class: it holds the running activity. */
public class TestPlayer {
    /** What getSystemService("vibrator") does. */
    public static final int SERVICE_PRESENT = 0;
    public static final int SERVICE_MISSING = 1;
    public static final int SERVICE_THROWS = 2;

    public static TestActivity currentActivity;

    // Fields the bridge must refuse to read: not public, and not static.
    static TestActivity hiddenActivity;
    public TestActivity instanceActivity;

    private static final List<String> calls = new ArrayList<>();
    private static WeakReference<RecordingVibrator> vibratorRef = new WeakReference<>(null);

    /** A fresh activity and vibrator, and an empty call log. */
    public static void reset(int serviceMode, boolean vibratorThrows) {
        calls.clear();
        RecordingVibrator vibrator = new RecordingVibrator(vibratorThrows);
        vibratorRef = new WeakReference<>(vibrator);
        currentActivity = new TestActivity(serviceMode, vibrator);
        hiddenActivity = currentActivity;
    }

    /** Leaves the activity and its vibrator reachable only through whoever else holds them. */
    public static void dropActivity() {
        currentActivity = null;
        hiddenActivity = null;
    }

    static void record(String call) {
        calls.add(call);
    }

    /** The calls that arrived, in order, separated by spaces. */
    public static String log() {
        return String.join(" ", calls);
    }

    /** Whether the last vibrator made by reset has been garbage collected. */
    public static boolean vibratorCollected() {
        for (int attempt = 0; attempt < 10 && vibratorRef.get() != null; ++attempt) {
            System.gc();
        }
        return vibratorRef.get() == null;
    }
}
