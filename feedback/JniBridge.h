#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "feedback/AndroidBridge.h"

namespace scoop {

// The bridge to a real Java runtime through JNI: the Android build uses it with the
// engine's activity class. Every object it hands out is held as a global reference until
// the bridge is destroyed, so it survives returns to Java and garbage collection. A Java
// exception raised by any call is cleared and the call reports failure.
//
// Calls must come from a thread the Java VM knows (the game's main thread is one); on any
// other thread they fail. On Android a thread attached from native code finds only system
// classes by name, so the player class lookup belongs on a thread Java started. Destroy
// the bridge before the VM goes away.
class JniBridge final : public AndroidBridge {
public:
    // playerClass in JNI form, with slashes: "com/example/game/PlayerActivity".
    JniBridge(JavaVM* vm, std::string playerClass);
    ~JniBridge() override;
    JniBridge(const JniBridge&) = delete;
    JniBridge& operator=(const JniBridge&) = delete;

    BridgeObject FindPlayerClass() override;
    // Read through reflection, so the field may be declared with any object type.
    BridgeObject GetStaticObjectField(BridgeObject ownerClass, std::string_view field) override;
    // Calls method(String) returning Object, as Context.getSystemService is declared.
    BridgeObject CallObjectMethod(BridgeObject target, std::string_view method,
                                  std::string_view argument) override;
    // Calls method(long) returning void.
    bool CallVoidMethod(BridgeObject target, std::string_view method, std::int64_t argument) override;
    // Calls method() returning void.
    bool CallVoidMethod(BridgeObject target, std::string_view method) override;

private:
    // The calling thread's environment, or nullptr when the thread is not attached.
    JNIEnv* Env() const;
    // Makes a global reference from a local one, which it deletes; null stays null.
    BridgeObject Keep(JNIEnv* env, jobject local);
    jobject Get(BridgeObject object) const;
    // Looks the instance method up on the target's class.
    jmethodID FindMethod(JNIEnv* env, jobject target, std::string_view method, const char* signature);

    JavaVM* vm;
    std::string playerClass;
    // Global references; a BridgeObject's id is its index plus one.
    std::vector<jobject> objects;
};

}  // namespace scoop
