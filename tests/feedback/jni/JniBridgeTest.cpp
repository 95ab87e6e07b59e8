/*
 * Runs the JNI bridge against a real Java VM with small Java test classes standing in for the
 * player, activity and vibrator. One global environment starts the VM for the whole program, and
 * the fixture resets the static VibrationManager around each test. JavaSide prepares the Java
 * classes and reads back their call log, while the tests drive the bridge through the manager or
 * directly. Each test also has to end without a pending Java exception. JavaSide must be reset
 * before a bridge is used, so that the log holds only that test's calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "feedback/JniBridge.h"
#include "feedback/VibrationManager.h"

namespace scoop {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* playerClassName = "scoop/test/TestPlayer";
// These modes go to the Java reset method and choose what getSystemService does: return the
// vibrator, return nothing, or throw.
constexpr jint servicePresent = 0;
constexpr jint serviceMissing = 1;
constexpr jint serviceThrows = 2;

// A process can create one Java VM only, ever: it is started once for the whole program.
JavaVM* vm = nullptr;
// A JNIEnv is valid only on its own thread, here the one that created the VM, so JavaSide must not
// be used from another thread. It stays null if the VM fails to start.
JNIEnv* env = nullptr;

class JavaVmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The first option points into this string's buffer, so the string has to live until
        // JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + SCOOP_JNI_CLASS_PATH;
        std::vector<JavaVMOption> options(3);
        options[0].optionString = classPath.data();
        // Makes the VM check every JNI call the bridge makes and stop on misuse.
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        // No performance-data file left in /tmp by every test run.
        options[2].optionString = const_cast<char*>("-XX:-UsePerfData");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        // An option the VM does not know makes its creation fail instead of being skipped
        // silently.
        args.ignoreUnrecognized = JNI_FALSE;
        void* created = nullptr;
        // On failure this returns before env is set, and the fixture's own check then stops each
        // test.
        ASSERT_EQ(JNI_CreateJavaVM(&vm, &created, &args), JNI_OK);
        env = static_cast<JNIEnv*>(created);
    }

    void TearDown() override {
        // The bridge holds global references; it goes before the VM does.
        VibrationManager::ResetForTests();
        if (vm) vm->DestroyJavaVM();
        vm = nullptr;
        env = nullptr;
    }
};

// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment, so it is not deleted here.
const auto* const javaVmEnvironment = ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

// Calls into the Java test classes, failing the test on any Java exception.
class JavaSide {
public:
    // The signature "(IZ)V" means an int and a boolean argument and no result. Besides clearing
    // the log, the reset brings back an activity dropped earlier.
    static void Reset(jint serviceMode, bool vibratorThrows = false) {
        jmethodID method = StaticMethod("reset", "(IZ)V");
        env->CallStaticVoidMethod(PlayerClass(), method, serviceMode,
                                  static_cast<jboolean>(vibratorThrows));
        ExpectNoException();
    }

    static void DropActivity() {
        env->CallStaticVoidMethod(PlayerClass(), StaticMethod("dropActivity", "()V"));
        ExpectNoException();
    }

    // Returns the calls Java has seen, separated by spaces. The characters are copied before they
    // are released, and the local reference is deleted by hand because this thread never returns
    // to Java, which would otherwise free it.
    static std::string Log() {
        auto text = static_cast<jstring>(
            env->CallStaticObjectMethod(PlayerClass(), StaticMethod("log", "()Ljava/lang/String;")));
        ExpectNoException();
        const char* chars = env->GetStringUTFChars(text, nullptr);
        std::string log(chars);
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
        return log;
    }

    // Asks the Java side whether the vibrator object has been garbage collected, which can happen
    // only once no reference holds it.
    static bool VibratorCollected() {
        jboolean collected =
            env->CallStaticBooleanMethod(PlayerClass(), StaticMethod("vibratorCollected", "()Z"));
        ExpectNoException();
        return collected == JNI_TRUE;
    }

    static void ExpectNoException() {
        // The exception is printed and then cleared, because most JNI calls are not allowed while
        // one is pending. The failure is non-fatal, so the test carries on.
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            ADD_FAILURE() << "Java exception";
        }
    }

private:
    static jclass PlayerClass() {
        // Kept for the whole run; the test classes are never unloaded.
        static jclass playerClass = [] {
            // FindClass gives a local reference, which is not meant to be kept, so the cached
            // class is a global one.
            jclass local = env->FindClass(playerClassName);
            auto global = static_cast<jclass>(env->NewGlobalRef(local));
            env->DeleteLocalRef(local);
            return global;
        }();
        return playerClass;
    }

    static jmethodID StaticMethod(const char* name, const char* signature) {
        return env->GetStaticMethodID(PlayerClass(), name, signature);
    }
};

class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(env, nullptr) << "no Java VM";
        VibrationManager::ResetForTests();
        VibrationManager::SetHapticsProvider([this] { return haptics; });
    }

    void TearDown() override {
        // The reset runs first so that an exception raised while the bridge is released is caught
        // by the check. Clearing afterwards keeps a failure from spilling into the next test.
        VibrationManager::ResetForTests();
        EXPECT_FALSE(env->ExceptionCheck()) << "the bridge left a Java exception pending";
        env->ExceptionClear();
    }

    static void UseBridge(const char* className = playerClassName) {
        VibrationManager::SetBridge(std::make_unique<JniBridge>(vm, className));
    }

    bool haptics = true;
    LogCapture log;
};

TEST_F(JniBridgeTest, VibrateAndCancelArriveOnTheJavaSideWithTheFullDuration) {
    JavaSide::Reset(servicePresent);
    UseBridge();
    VibrationManager::Vibrate(15);
    VibrationManager::Vibrate((std::int64_t{1} << 40) + 15);  // 15 if cut to 32 bits
    VibrationManager::Vibrate(-1);
    VibrationManager::Cancel();
    // 2^40 + 15 is 1099511627791, so the second vibrate shows that all 64 bits arrive.
    EXPECT_EQ(JavaSide::Log(),
              "getSystemService(vibrator) vibrate(15) vibrate(1099511627791) vibrate(-1) cancel()");
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(JniBridgeTest, HapticsOffNeverReachesJavaAndTheServiceIsLookedUpOnce) {
    JavaSide::Reset(servicePresent);
    UseBridge();
    haptics = false;
    VibrationManager::Vibrate(15);
    VibrationManager::Cancel();
    // Not even getSystemService was called, so haptics off holds back the lookup as well.
    EXPECT_EQ(JavaSide::Log(), "");

    haptics = true;
    VibrationManager::Vibrate(15);
    haptics = false;
    VibrationManager::Vibrate(15);
    VibrationManager::Cancel();
    haptics = true;
    VibrationManager::Vibrate(20);
    VibrationManager::Cancel();
    // The cancel comes from the last round, as the one before it was made with haptics off. The
    // single lookup serves both periods with haptics on.
    EXPECT_EQ(JavaSide::Log(), "getSystemService(vibrator) vibrate(15) vibrate(20) cancel()");
}

// Every way the Java side can fall short: the manager logs one line, makes no further
// call, and no exception is left pending.
TEST_F(JniBridgeTest, AMissingOrFailingPieceOnTheJavaSideSkipsTheCalls) {
    struct Case {
        const char* name;
        const char* className;
        jint serviceMode;
        bool dropActivity;
        const char* javaLog;
        const char* logLine;
    };
    // The first two cases stop before any Java method is called, so the Java log is empty. In the
    // last two the lookup does arrive, and a thrown exception gives the same log line as a missing
    // service.
    const Case cases[] = {
        {"no such player class", "scoop/test/NoSuchPlayer", servicePresent, false, "",
         "VibrationManager: player class not found; vibration is off"},
        {"activity not set", playerClassName, servicePresent, true, "",
         "VibrationManager: no current activity; vibration is off"},
        {"no vibrator service", playerClassName, serviceMissing, false, "getSystemService(vibrator)",
         "VibrationManager: no vibrator service; vibration is off"},
        {"getSystemService throws", playerClassName, serviceThrows, false,
         "getSystemService(vibrator)", "VibrationManager: no vibrator service; vibration is off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JavaSide::Reset(c.serviceMode);
        // Has to follow Reset, which would put the activity back.
        if (c.dropActivity) JavaSide::DropActivity();
        UseBridge(c.className);
        log.Clear();
        for (int i = 0; i < 3; ++i) {
            VibrationManager::Vibrate(15);
            VibrationManager::Cancel();
        }
        // Checked before the Java log is read, since that read makes JNI calls of its own and
        // needs no exception to be pending.
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(JavaSide::Log(), c.javaLog);
        EXPECT_THAT(log.Lines(), ElementsAre(c.logLine));
    }
}

TEST_F(JniBridgeTest, AThrowingVibratorIsClearedAndLoggedOnce) {
    JavaSide::Reset(servicePresent, true);
    UseBridge();
    VibrationManager::Vibrate(15);
    VibrationManager::Vibrate(15);
    VibrationManager::Cancel();
    EXPECT_FALSE(env->ExceptionCheck());
    // Each call still reaches Java after the first one threw: a failing vibrator does not switch
    // vibration off, it only stops further log lines.
    EXPECT_EQ(JavaSide::Log(), "getSystemService(vibrator) vibrate(15) vibrate(15) cancel()");
    EXPECT_THAT(log.Lines(), ElementsAre("VibrationManager: the vibrator's vibrate failed"));
}

TEST_F(JniBridgeTest, LookupsThatCannotSucceedReportFailureWithoutAPendingException) {
    JavaSide::Reset(servicePresent);
    // Used directly and not through the manager, so each lookup's own result can be checked.
    JniBridge bridge(vm, playerClassName);
    BridgeObject playerClass = bridge.FindPlayerClass();
    ASSERT_TRUE(playerClass);
    BridgeObject activity = bridge.GetStaticObjectField(playerClass, "currentActivity");
    ASSERT_TRUE(activity);

    // Missing, not public, not static, read on something that is no class, on null.
    EXPECT_FALSE(bridge.GetStaticObjectField(playerClass, "noSuchField"));
    EXPECT_FALSE(bridge.GetStaticObjectField(playerClass, "hiddenActivity"));
    EXPECT_FALSE(bridge.GetStaticObjectField(playerClass, "instanceActivity"));
    EXPECT_FALSE(bridge.GetStaticObjectField(activity, "currentActivity"));
    EXPECT_FALSE(bridge.GetStaticObjectField(BridgeObject{}, "currentActivity"));
    // Methods missing, with another signature, on null or on a handle it never gave out.
    EXPECT_FALSE(bridge.CallObjectMethod(activity, "getSystemServices", "vibrator"));
    // This method exists and is called, but gives back no object for "audio". It is the only call
    // here that reaches Java, so it is the only entry in the log.
    EXPECT_FALSE(bridge.CallObjectMethod(activity, "getSystemService", "audio"));
    EXPECT_FALSE(bridge.CallVoidMethod(activity, "vibrate", 15));
    // getSystemService exists, but takes a string and returns an object, so looking it up without
    // arguments and with no result finds nothing.
    EXPECT_FALSE(bridge.CallVoidMethod(activity, "getSystemService"));
    EXPECT_FALSE(bridge.CallVoidMethod(BridgeObject{}, "cancel"));
    EXPECT_FALSE(bridge.CallVoidMethod(BridgeObject{99}, "vibrate", 15));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(JavaSide::Log(), "getSystemService(audio)");
}

// Once Java lets go of the activity only the bridge keeps the vibrator: it must still work,
// and destroying the bridge must free it (no global or local reference left behind).
TEST_F(JniBridgeTest, TheBridgeKeepsItsObjectsAliveAndReleasesThemWhenDestroyed) {
    JavaSide::Reset(servicePresent);
    UseBridge();
    VibrationManager::Vibrate(15);
    // The first vibrate has already fetched the vibrator, so the bridge holds it when Java lets
    // go. Dropping the activity earlier would make the set-up fail instead.
    JavaSide::DropActivity();
    EXPECT_FALSE(JavaSide::VibratorCollected());
    VibrationManager::Vibrate(16);
    EXPECT_EQ(JavaSide::Log(), "getSystemService(vibrator) vibrate(15) vibrate(16)");

    // Removing the bridge from the manager destroys it and releases its references; the Java side
    // can then collect the vibrator.
    VibrationManager::SetBridge(nullptr);
    EXPECT_TRUE(JavaSide::VibratorCollected());
}

TEST_F(JniBridgeTest, CallsFromAThreadTheVmDoesNotKnowFail) {
    JavaSide::Reset(servicePresent);
    JniBridge bridge(vm, playerClassName);
    // Starts as true so that the test fails if the thread never stores a result. The join makes
    // that result visible before it is read.
    bool found = true;
    std::thread other([&] { found = static_cast<bool>(bridge.FindPlayerClass()); });
    other.join();
    EXPECT_FALSE(found);
}

}  // namespace
}  // namespace scoop
