// The singleton forms of the game. Each class says which one it uses.
//
//   Singleton<T>        a scene component. Instance() answers the recorded object, else an existing one in the
//                       loaded scenes, else a new object named after the class. A later duplicate destroys its
//                       own object; the recorded one survives scene loads.
//   SingletonMono<T>    a scene component. Instance() answers the recorded object, else an existing one, else a
//                       new object named "[@Class]"; instance() answers none while the game is not running.
//                       No duplicate check. SingletonCpro<T> is the same form, named so in the cross-promotion.
//   LazySingleton<T>    not a component: made with its default constructor on first access.
//   RecordedInstance<T> a scene component recording itself when created (the first wins, a later one destroys
//                       itself); Instance() logs an error and answers none when nothing is recorded. A class
//                       gives the error its own text with `static constexpr std::string_view NO_INSTANCE_LOG`;
//                       without one the line is "<Class>: no instance recorded".
//
// Components deriving from the scene forms that override Awake or OnDestroy must call the base's.
#pragma once
#include <string>
#include <string_view>
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/core/TypeName.h"

template <typename T>
class Singleton : public Component {
public:
    static T* Instance()
    {
        if (sInstance) return sInstance;
        if (T* existing = SceneManager::FindObjectOfType<T>()) {
            Record(existing);
            return sInstance;
        }
        GameObject* object = SceneManager::Active().CreateGameObject(TypeName<T>());
        object->AddComponent<T>();            // Awake records it
        return sInstance;
    }
    static bool HasInstance() { return sInstance != nullptr; }

    void Awake() override
    {
        if (!sInstance) Record(static_cast<T*>(this));
        else if (sInstance != this) GetScene().Destroy(&GetGameObject());
    }
    void OnDestroy() override
    {
        if (sInstance == this) sInstance = nullptr;
    }

private:
    static void Record(T* instance)
    {
        sInstance = instance;
        SceneManager::DontDestroyOnLoad(instance->GetGameObject());
    }
    static inline T* sInstance = nullptr;
};

template <typename T>
class SingletonMono : public Component {
public:
    static T* Instance()
    {
        if (sInstance) return sInstance;
        if (T* existing = SceneManager::FindObjectOfType<T>()) {
            sInstance = existing;
        } else {
            GameObject* object = SceneManager::Active().CreateGameObject("[@" + TypeName<T>() + "]");
            sInstance = object->AddComponent<T>();
        }
        SceneManager::DontDestroyOnLoad(sInstance->GetGameObject());
        return sInstance;
    }
    static T* instance() { return Application::IsPlaying() ? Instance() : nullptr; }
    static bool IsInstanceValid() { return sInstance != nullptr; }
    void Reset() { GetGameObject().SetName(TypeName<T>()); }

    void OnDestroy() override
    {
        if (sInstance == this) sInstance = nullptr;
    }

private:
    static inline T* sInstance = nullptr;
};

template <typename T>
using SingletonCpro = SingletonMono<T>;

template <typename T>
class LazySingleton {
public:
    static T& Instance()
    {
        static T instance;
        return instance;
    }
};

template <typename T>
class RecordedInstance : public Component {
public:
    static T* Instance()
    {
        if (!sInstance) {
            if constexpr (requires { std::string_view(T::NO_INSTANCE_LOG); }) Log::Error(T::NO_INSTANCE_LOG);
            else Log::Error(TypeName<T>(), ": no instance recorded");
        }
        return sInstance;
    }
    static bool HasInstance() { return sInstance != nullptr; }

    void Awake() override
    {
        if (!sInstance) sInstance = static_cast<T*>(this);
        else if (sInstance != this) GetScene().Destroy(this);
    }
    void OnDestroy() override
    {
        if (sInstance == this) sInstance = nullptr;
    }

protected:
    static inline T* sInstance = nullptr;
};
