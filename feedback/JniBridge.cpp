// Only an Android build, or a desktop build given the JDK's headers, compiles this bridge.
#if defined(__ANDROID__) || defined(SCOOP_WITH_JNI)

#include "feedback/JniBridge.h"

#include <utility>

namespace scoop {
namespace {

// True, with the exception cleared, when the last call threw: a pending exception makes
// most later JNI calls undefined.
bool Threw(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Deletes a local reference at scope end; the game's thread may never return to Java, so
// local references would otherwise pile up for the life of the process.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject object) : env(env), object(object) {}
    ~LocalRef() {
        if (object) env->DeleteLocalRef(object);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    jobject Get() const { return object; }
    jobject Release() { return std::exchange(object, nullptr); }

private:
    JNIEnv* env;
    jobject object;
};

}  // namespace

JniBridge::JniBridge(JavaVM* vm, std::string playerClass) : vm(vm), playerClass(std::move(playerClass)) {}

JniBridge::~JniBridge() {
    JNIEnv* env = Env();
    if (!env) return;
    for (jobject object : objects) {
        if (object) env->DeleteGlobalRef(object);
    }
}

BridgeObject JniBridge::FindPlayerClass() {
    JNIEnv* env = Env();
    if (!env) return {};
    jclass found = env->FindClass(playerClass.c_str());
    if (Threw(env)) return {};
    return Keep(env, found);
}

BridgeObject JniBridge::GetStaticObjectField(BridgeObject ownerClass, std::string_view field) {
    JNIEnv* env = Env();
    jobject owner = Get(ownerClass);
    if (!env || !owner) return {};
    // ownerClass.getField(field).get(null): needs no type signature, and a field that is
    // missing, not public or not static throws instead of being read wrongly.
    LocalRef classClass(env, env->FindClass("java/lang/Class"));
    if (Threw(env) || !classClass.Get()) return {};
    // Class methods called on anything else are undefined behaviour, not an exception.
    if (!env->IsInstanceOf(owner, static_cast<jclass>(classClass.Get()))) return {};
    jmethodID getField = env->GetMethodID(static_cast<jclass>(classClass.Get()), "getField",
                                          "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
    if (Threw(env) || !getField) return {};
    LocalRef name(env, env->NewStringUTF(std::string(field).c_str()));
    if (Threw(env) || !name.Get()) return {};
    LocalRef reflected(env, env->CallObjectMethod(owner, getField, name.Get()));
    if (Threw(env) || !reflected.Get()) return {};
    LocalRef fieldClass(env, env->GetObjectClass(reflected.Get()));
    jmethodID get = env->GetMethodID(static_cast<jclass>(fieldClass.Get()), "get",
                                     "(Ljava/lang/Object;)Ljava/lang/Object;");
    if (Threw(env) || !get) return {};
    LocalRef value(env, env->CallObjectMethod(reflected.Get(), get, static_cast<jobject>(nullptr)));
    if (Threw(env)) return {};
    return Keep(env, value.Release());
}

BridgeObject JniBridge::CallObjectMethod(BridgeObject target, std::string_view method,
                                         std::string_view argument) {
    JNIEnv* env = Env();
    jobject object = Get(target);
    if (!env || !object) return {};
    jmethodID id = FindMethod(env, object, method, "(Ljava/lang/String;)Ljava/lang/Object;");
    if (!id) return {};
    LocalRef text(env, env->NewStringUTF(std::string(argument).c_str()));
    if (Threw(env) || !text.Get()) return {};
    LocalRef result(env, env->CallObjectMethod(object, id, text.Get()));
    if (Threw(env)) return {};
    return Keep(env, result.Release());
}

bool JniBridge::CallVoidMethod(BridgeObject target, std::string_view method, std::int64_t argument) {
    JNIEnv* env = Env();
    jobject object = Get(target);
    if (!env || !object) return false;
    jmethodID id = FindMethod(env, object, method, "(J)V");
    if (!id) return false;
    env->CallVoidMethod(object, id, static_cast<jlong>(argument));
    return !Threw(env);
}

bool JniBridge::CallVoidMethod(BridgeObject target, std::string_view method) {
    JNIEnv* env = Env();
    jobject object = Get(target);
    if (!env || !object) return false;
    jmethodID id = FindMethod(env, object, method, "()V");
    if (!id) return false;
    env->CallVoidMethod(object, id);
    return !Threw(env);
}

JNIEnv* JniBridge::Env() const {
    if (!vm) return nullptr;
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

BridgeObject JniBridge::Keep(JNIEnv* env, jobject local) {
    LocalRef owned(env, local);
    if (!owned.Get()) return {};
    jobject global = env->NewGlobalRef(owned.Get());
    if (!global) return {};
    objects.push_back(global);
    return BridgeObject{static_cast<std::uint32_t>(objects.size())};
}

jobject JniBridge::Get(BridgeObject object) const {
    if (!object || object.id > objects.size()) return nullptr;
    return objects[object.id - 1];
}

jmethodID JniBridge::FindMethod(JNIEnv* env, jobject target, std::string_view method,
                                const char* signature) {
    LocalRef targetClass(env, env->GetObjectClass(target));
    if (!targetClass.Get()) return nullptr;
    jmethodID id = env->GetMethodID(static_cast<jclass>(targetClass.Get()), std::string(method).c_str(),
                                    signature);
    if (Threw(env)) return nullptr;
    return id;
}

}  // namespace scoop

#endif
