#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/BitList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Scene.h"

namespace Lumora::Engine {

class Behaviour;

// Builds the objects of a scene into the freshly loaded (active) scene.
using SceneBuilder = std::function<void()>;
// Builds a fresh copy of a template under `parent` (null: a scene root) and returns its root.
using TemplateBuilder = std::function<GameObject&(GameObject* parent)>;

// Points in a frame where systems (physics, tweens, UI, animation, audio) run.
enum class FramePhase { BeforeUpdate, AfterRoutines, AfterLateUpdate };

// The engine of one run: the scene tree, lifecycle calls, routines, scenes and templates, and the
// frame loop. One engine is live at a time; the static accessors reach it.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

    // One frame of `deltaTime` seconds (clamped to Time::kMaxFrameStep).
    void Frame(double deltaTime);
    // One frame standing for `frames` frames of `frameTime` in which nothing but continuous motion
    // happens: hosts without a display use it to skip quiet frames (see QuietTime).
    void FrameSpan(std::uint64_t frames, double frameTime);
    // Unscaled seconds during which no routine, delayed call, tween start or end, or other
    // registered event falls due; 0 when the next frame has work of its own.
    double QuietTime() const;
    // A system's own next event, in unscaled seconds at the given time scale.
    void AddWakeProvider(std::function<double(double timeScale)> provider);
    // Calls OnApplicationQuit on every behaviour, then tears every scene down.
    void Quit();
    // The app went to the background (true) or came back (false).
    void SetApplicationPaused(bool paused);

    RoutineScheduler& routines() { return routines_; }
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return persistentScene_; }

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    // Active objects only; a name with '/' is a path from a root.
    GameObject* Find(std::string_view name);
    GameObject* FindWithTag(std::string_view tag);
    template <class T>
    T* FindObjectOfType() {
        for (Scene* scene : {activeScene_.get(), &persistentScene_}) {
            for (const auto& root : scene->roots()) {
                if (T* found = root->GetComponentInChildren<T>()) return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* scene : {activeScene_.get(), &persistentScene_}) {
            for (const auto& root : scene->roots()) root->GetComponentsInChildren(out, includeInactive);
        }
        return out;
    }

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Every registered scene's name, sorted.
    std::vector<std::string> SceneNames() const;
    // Replaces the active scene at the end of the frame.
    void LoadScene(std::string name);
    // Replaces the active scene at once (start-up, tools, tests).
    void LoadSceneNow(const std::string& name);
    void AddSceneLoadedListener(std::function<void(Scene&)> listener);

    void RegisterTemplate(std::string name, TemplateBuilder builder);
    bool HasTemplate(std::string_view name) const;
    // Null (and an error in the log) when no such template exists.
    GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr);

    int AddSystem(FramePhase phase, std::function<void(double deltaTime, double unscaledDeltaTime)> system);
    void RemoveSystem(int id);

    // Runs at the start of the next frame.
    void PostNextFrame(std::function<void()> call);

    // While a construction scope is open, Awake and OnEnable wait until the outermost scope closes,
    // so builders can set a component's fields before it wakes.
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction();

    // Internal hooks used by objects and components.
    void OnComponentAttached(Component& component);
    void OnActiveChanged(GameObject& object);
    void OnComponentEnabledChanged(Component& component);
    void OnBehaviourDestroyed(Behaviour& behaviour);
    void AttachRoot(std::unique_ptr<GameObject> object, Scene& scene);
    std::unique_ptr<GameObject> DetachRoot(GameObject& object);

private:
    struct System {
        int id;
        FramePhase phase;
        std::function<void(double, double)> run;
    };
    struct Pending {
        Ref<Component> component;
        Ref<GameObject> object;
    };

    void RunFrame(double unscaledDeltaTime, std::uint64_t frames);
    void RunSystems(FramePhase phase, double deltaTime, double unscaledDeltaTime);
    void RefreshComponent(Component& component);
    void RefreshSubtree(GameObject& root);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void NotifyDestroy(GameObject& object);
    // Ends the routines and timers a behaviour owns.
    void StopOwnedWork(Component& component);
    void FlushDestroys();
    void TearDownScene(Scene& scene);
    void CompactBehaviours();
    void UpdateLive(Component& component);
    void SetLive(std::size_t index, const Behaviour& behaviour, bool live);

    RoutineScheduler routines_;
    std::unique_ptr<Scene> activeScene_;
    Scene persistentScene_{"DontDestroyOnLoad"};
    std::vector<Behaviour*> behaviours_;
    // Beside each entry of behaviours_, kept at every refresh of its active and enabled state: whether
    // it is live and not started yet, live with an Update of its own, live with a LateUpdate of its
    // own. The frame loops scan these bits instead of walking each behaviour's object and parents, so
    // the many inactive pooled behaviours, and live ones with nothing to do per frame, cost next to
    // nothing.
    BitList starting_;
    BitList updating_;
    BitList lateUpdating_;
    bool behavioursDirty_ = false;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::unordered_map<std::string, SceneBuilder> sceneBuilders_;
    std::unordered_map<std::string, TemplateBuilder> templates_;
    std::vector<std::function<void(Scene&)>> sceneLoadedListeners_;
    std::string pendingScene_;
    std::deque<System> systems_;  // a system may add another while running; a deque keeps it in place
    std::vector<std::function<double(double)>> wakeProviders_;
    int nextSystemId_ = 1;
    std::vector<std::function<void()>> nextFrameCalls_;
    std::vector<std::function<void()>> runningNextFrameCalls_;
    int constructionDepth_ = 0;
    std::vector<Pending> pendingActivation_;
    std::deque<std::vector<Ref<Component>>> scratchLists_;  // a deque: nested walks keep their list in place
    std::size_t scratchDepth_ = 0;
    Engine* previous_ = nullptr;
};

// Shorthands for game code: they act on the live engine.
GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
void Destroy(GameObject& object);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);
GameObject* Find(std::string_view name);
GameObject* Instantiate(std::string_view templateName, GameObject* parent = nullptr);
void LoadScene(std::string name);

// Opens a construction scope for its lifetime.
class ConstructionScope {
public:
    ConstructionScope() { Engine::Get().BeginConstruction(); }
    ~ConstructionScope() { Engine::Get().EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace Lumora::Engine
