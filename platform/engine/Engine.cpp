/*
 * Runs a tree of game objects frame by frame and delivers lifecycle calls to their components.
 * Attaching, enabling and activity changes lead to RefreshComponent, which compares the state a
 * component should have with the one it was last told, makes the missing calls and sets the bits
 * that the frame loops scan. While a construction scope is open, these refreshes queue up. Destroy
 * and LoadScene only record a request, which RunFrame carries out after its last phase. Destroyed
 * behaviours leave null slots, so indexes hold until CompactBehaviours closes the gaps at the end
 * of the frame.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Store.h"
#include "platform/engine/Time.h"

namespace Lumora::Engine {
namespace {

Engine*& CurrentEngine() {
    static Engine* current = nullptr;
    return current;
}

GameObject* FindByName(GameObject& object, std::string_view name) {
    // An inactive object hides its whole subtree, even children whose own flag is on.
    if (!object.activeSelf()) return nullptr;
    if (object.name == name) return &object;
    for (const auto& child : object.children()) {
        if (GameObject* found = FindByName(*child, name)) return found;
    }
    return nullptr;
}

GameObject* FindByPath(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& object : list) {
        if (object->name != head || !object->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) return object.get();
        // Siblings may share a name, so a dead end moves on to the next one: with two roots "A",
        // "A/B" still finds a B that only the second has.
        if (GameObject* found = FindByPath(object->children(), path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* FindByTag(GameObject& object, std::string_view tag) {
    if (!object.activeSelf()) return nullptr;
    if (object.tag == tag) return &object;
    for (const auto& child : object.children()) {
        if (GameObject* found = FindByTag(*child, tag)) return found;
    }
    return nullptr;
}

void CollectSubtree(GameObject& root, std::vector<Ref<Component>>& out) {
    // Parents come before children, which sets the order of lifecycle calls across a subtree.
    for (const auto& c : root.components()) out.emplace_back(c.get());
    for (const auto& child : root.children()) CollectSubtree(*child, out);
}

}  // namespace

// Remembers the engine that was current, so the destructor can put it back. Time is shared by all
// engines and is reset here for the new run.
Engine::Engine() : activeScene_(std::make_unique<Scene>("Untitled")), previous_(CurrentEngine()) {
    CurrentEngine() = this;
    Time::state_ = {};
}

Engine::~Engine() {
    // Done while this engine is still current, because OnDisable and OnDestroy may call the
    // shorthands that go through Get.
    TearDownScene(*activeScene_);
    TearDownScene(persistentScene_);
    if (CurrentEngine() == this) CurrentEngine() = previous_;
}

Engine& Engine::Get() {
    // Needs a live engine; code that may run without one can ask Exists first.
    assert(CurrentEngine() && "no live engine");
    return *CurrentEngine();
}

bool Engine::Exists() {
    return CurrentEngine() != nullptr;
}

// ----- frame loop -----

void Engine::Frame(double deltaTime) {
    // A long stall becomes one capped step, and a negative time counts as zero.
    RunFrame(std::clamp(deltaTime, 0.0, Time::kMaxFrameStep), 1);
}

void Engine::FrameSpan(std::uint64_t frames, double frameTime) {
    if (frames == 0) return;
    // Not clamped like Frame: 30 frames of 0.02 s make one step of 0.6 s and raise the frame count
    // by 30.
    RunFrame(static_cast<double>(frames) * std::max(0.0, frameTime), frames);
}

double Engine::QuietTime() const {
    // Posted calls, a scene change, queued destroys and waiting Starts are all work for the very
    // next frame. Update bits are not consulted, so a behaviour with an Update does not shorten
    // the quiet time.
    if (!nextFrameCalls_.empty() || !pendingScene_.empty()) return 0;
    if (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) return 0;
    if (starting_.Any()) return 0;
    const double timeScale = Time::timeScale();
    double quiet = routines_.TimeUntilNextWake(timeScale);
    // The earliest event wins: a routine due in 2 s and a provider answering 0.5 give 0.5.
    for (const auto& provider : wakeProviders_) quiet = std::min(quiet, provider(timeScale));
    return quiet;
}

void Engine::AddWakeProvider(std::function<double(double)> provider) {
    wakeProviders_.push_back(std::move(provider));
}

void Engine::RunFrame(double unscaled, std::uint64_t frames) {
    TimeState& time = Time::state_;
    time.unscaledDeltaTime = unscaled;
    // Worked out once per frame, so a time scale changed during the frame shows in deltaTime from
    // the next one. At scale 0, scaled time stands still while unscaled time runs on.
    time.deltaTime = unscaled * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += unscaled;
    time.frameCount += frames;
    routines_.BeginFrame(time.frameCount);

    // Swapped out first, so a call that posts another fills the other list. The new call waits for
    // the next frame, and the list being walked does not grow.
    runningNextFrameCalls_.swap(nextFrameCalls_);
    for (auto& call : runningNextFrameCalls_) call();
    runningNextFrameCalls_.clear();

    // Start before the first Update; behaviours made during this phase start in it too.
    for (std::size_t i = starting_.NextSet(0, starting_.size()); i < starting_.size();
         i = starting_.NextSet(i + 1, starting_.size())) {
        Behaviour* b = behaviours_[i];
        if (b && !b->started_) {
            // Marked before the call: if Start switches the behaviour off and on, SetLive sees it
            // as started and does not ask for a second Start.
            b->started_ = true;
            starting_.Set(i, false);
            b->Start();
        }
    }

    RunSystems(FramePhase::BeforeUpdate, time.deltaTime, unscaled);

    // Taken before the loop, so behaviours added by an Update are not visited in this pass. Slots
    // do not move meanwhile, since compaction waits for the end of the frame.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = updating_.NextSet(0, count); i < count; i = updating_.NextSet(i + 1, count)) {
        Behaviour* b = behaviours_[i];
        // A behaviour switched on after the Start phase already has its update bit, but must wait
        // for its Start in the next frame.
        if (!b || !b->started_) continue;
        b->Update();
        // Still registered here means still alive; the base Update has said it has nothing to do.
        if (behaviours_[i] == b && !b->ownsUpdate_) updating_.Set(i, false);
    }

    routines_.Tick(time.frameCount, time.deltaTime, unscaled);
    RunSystems(FramePhase::AfterRoutines, time.deltaTime, unscaled);

    const std::size_t lateCount = behaviours_.size();
    for (std::size_t i = lateUpdating_.NextSet(0, lateCount); i < lateCount;
         i = lateUpdating_.NextSet(i + 1, lateCount)) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->started_) continue;
        b->LateUpdate();
        if (behaviours_[i] == b && !b->ownsLateUpdate_) lateUpdating_.Set(i, false);
    }

    RunSystems(FramePhase::AfterLateUpdate, time.deltaTime, unscaled);
    routines_.TickEndOfFrame();
    // After all phases, so an object destroyed during the frame stays whole for the rest of it.
    FlushDestroys();
    // A write that met a lock or a full disk lands on a later frame, once it can.
    Store::RetryPendingWrites();

    if (!pendingScene_.empty()) {
        // Taken out before loading, so a LoadScene call made by the builder or a listener is kept
        // for the end of the next frame instead of being wiped.
        std::string next = std::move(pendingScene_);
        pendingScene_.clear();
        LoadSceneNow(next);
    }
    // The loops above hold slot indexes, so slots may move only once they are done.
    if (behavioursDirty_) CompactBehaviours();
}

void Engine::Quit() {
    // Walked by index with the size read each time, as a handler may add behaviours and so move
    // the vector's storage. Destroyed ones are null.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        if (Behaviour* b = behaviours_[i]) b->OnApplicationQuit();
    }
    TearDownScene(*activeScene_);
    TearDownScene(persistentScene_);
}

void Engine::SetApplicationPaused(bool paused) {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        if (Behaviour* b = behaviours_[i]) b->OnApplicationPause(paused);
    }
}

void Engine::RunSystems(FramePhase phase, double deltaTime, double unscaledDeltaTime) {
    // A system added by a running one joins this same pass if its phase matches, because the size
    // is read again each time.
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].phase == phase) systems_[i].run(deltaTime, unscaledDeltaTime);
    }
}

int Engine::AddSystem(FramePhase phase, std::function<void(double, double)> system) {
    // Ids count up and are not handed out again, so an old id cannot remove a newer system.
    const int id = nextSystemId_++;
    systems_.push_back({id, phase, std::move(system)});
    return id;
}

void Engine::RemoveSystem(int id) {
    std::erase_if(systems_, [id](const System& s) { return s.id == id; });
}

void Engine::PostNextFrame(std::function<void()> call) {
    nextFrameCalls_.push_back(std::move(call));
}

// ----- objects -----

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    // Taken before the move: the parent or scene becomes the owner, while the object keeps its
    // address.
    GameObject& ref = *object;
    if (parent) {
        object->parent_ = parent;
        object->SetSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(object));
    } else {
        AttachRoot(std::move(object), *activeScene_);
    }
    return ref;
}

void Engine::AttachRoot(std::unique_ptr<GameObject> object, Scene& scene) {
    object->parent_ = nullptr;
    // The whole subtree changes scene, since each object keeps its own scene pointer and
    // DetachRoot relies on it.
    object->SetSceneRecursive(&scene);
    scene.roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Engine::DetachRoot(GameObject& object) {
    Scene* scene = object.scene_;
    if (!scene) return nullptr;
    auto& roots = scene->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == &object; });
    // Null means the object is not a root of its scene. Otherwise the caller now owns it and must
    // attach it again or let it be destroyed.
    if (it == roots.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots.erase(it);
    return owned;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // Scenes hold only roots, so the whole tree around the object moves, not just the object
    // itself.
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    if (root->scene_ == &persistentScene_) return;
    if (auto owned = DetachRoot(*root)) AttachRoot(std::move(owned), persistentScene_);
}

void Engine::Destroy(GameObject& object) {
    // The flag keeps an object from being queued twice, and RefreshComponent reads it to avoid
    // enabling components of an object about to go.
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyQueue_.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
    // May queue the same component twice; its Ref reads null after the first destroy, and the
    // flush skips it.
    componentDestroyQueue_.emplace_back(&component);
}

GameObject* Engine::Find(std::string_view name) {
    // The active scene is searched first, so its match wins over one in the persistent scene.
    for (Scene* scene : {activeScene_.get(), &persistentScene_}) {
        // A path must begin at a root, while a plain name matches at any depth, parents before
        // their children.
        if (name.find('/') != std::string_view::npos) {
            if (GameObject* found = FindByPath(scene->roots_, name)) return found;
            continue;
        }
        for (const auto& root : scene->roots_) {
            if (GameObject* found = FindByName(*root, name)) return found;
        }
    }
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) {
    for (Scene* scene : {activeScene_.get(), &persistentScene_}) {
        for (const auto& root : scene->roots_) {
            if (GameObject* found = FindByTag(*root, tag)) return found;
        }
    }
    return nullptr;
}

// ----- lifecycle -----

void Engine::OnComponentAttached(Component& component) {
    if (component.isBehaviour_) {
        auto& behaviour = static_cast<Behaviour&>(component);
        if (!behaviour.registered_) {
            behaviour.registered_ = true;
            // The index is the behaviour's slot here and in the three bit lists, so all four must
            // grow together. The bits start false, and a refresh sets them.
            behaviour.registryIndex_ = behaviours_.size();
            behaviours_.push_back(&behaviour);
            starting_.PushBack(false);
            updating_.PushBack(false);
            lateUpdating_.PushBack(false);
        }
    }
    if (constructionDepth_ > 0) {
        // Held as a Ref because the component may be destroyed before the scope closes.
        pendingActivation_.push_back({Ref<Component>(&component), {}});
        return;
    }
    RefreshComponent(component);
}

void Engine::OnActiveChanged(GameObject& object) {
    if (constructionDepth_ > 0) {
        pendingActivation_.push_back({{}, Ref<GameObject>(&object)});
        return;
    }
    RefreshSubtree(object);
}

void Engine::OnComponentEnabledChanged(Component& component) {
    if (constructionDepth_ > 0) {
        pendingActivation_.push_back({Ref<Component>(&component), {}});
        return;
    }
    RefreshComponent(component);
}

void Engine::EndConstruction() {
    // Inner scopes only lower the count; the outermost one delivers the calls.
    if (--constructionDepth_ > 0) return;
    // Calls below may open scopes and queue more; take the list as it grows.
    for (std::size_t i = 0; i < pendingActivation_.size(); ++i) {
        // Copied because the list can grow or be emptied during these calls: a scope opened in
        // Awake also ends here and works through the list from the front. An entry met twice gets
        // no repeated call, as RefreshComponent delivers only changes.
        Pending pending = pendingActivation_[i];
        if (Component* c = pending.component.get()) {
            RefreshComponent(*c);
        } else if (GameObject* o = pending.object.get()) {
            RefreshSubtree(*o);
        }
    }
    pendingActivation_.clear();
}

void Engine::RefreshComponent(Component& component) {
    GameObject& owner = component.gameObject();
    const bool active = owner.activeInHierarchy();
    if (active && !component.awoken_) {
        // Set before the call, so a refresh caused by Awake itself does not wake the component
        // again. A disabled component on an active object is still awoken.
        component.awoken_ = true;
        component.Awake();
    }
    // Reads enabled_ after Awake, so a component that switches itself off there gets no OnEnable.
    const bool shouldBeEnabled = active && component.enabled_ && !owner.destroyPending_;
    if (shouldBeEnabled && !component.enableDelivered_) {
        component.enableDelivered_ = true;
        component.OnEnable();
    } else if (!shouldBeEnabled && component.enableDelivered_) {
        // The flag pairs the calls: OnDisable comes only after a delivered OnEnable. Disabling a
        // behaviour leaves its routines running; they stop only when its object is inactive.
        component.enableDelivered_ = false;
        component.OnDisable();
    }
    // A behaviour owns its routines under its own handle.
    if (!active && component.isBehaviour_) routines_.StopAllOwnedBy(component.handleId());
    // Read afresh: the calls above may have changed it again.
    UpdateLive(component);
}

void Engine::RefreshSubtree(GameObject& root) {
    // Lifecycle calls may change the tree, so walk a snapshot; nested refreshes take their own list.
    if (scratchDepth_ == scratchLists_.size()) scratchLists_.emplace_back();
    // The depth picks the list, so a refresh started from an Awake call fills the next one and
    // leaves this one alone.
    std::vector<Ref<Component>>& components = scratchLists_[scratchDepth_++];
    components.clear();
    CollectSubtree(root, components);
    for (std::size_t i = 0; i < components.size(); ++i) {
        // An earlier call in this loop may have destroyed the component; its Ref is then null.
        if (Component* c = components[i].get()) RefreshComponent(*c);
    }
    components.clear();
    --scratchDepth_;
}

void Engine::OnBehaviourDestroyed(Behaviour& behaviour) {
    routines_.StopAllOwnedBy(behaviour.handleId());
    routines_.CancelAllInvokes(behaviour.handleId());
    const std::size_t index = behaviour.registryIndex_;
    // Clears the slot only if it still holds this behaviour, so another one's entry is not wiped.
    if (behaviour.registered_ && index < behaviours_.size() && behaviours_[index] == &behaviour) {
        SetLive(index, behaviour, false);
        // Nulled, not erased: a frame loop may be running, and erasing would shift later
        // behaviours away from their indexes and bits.
        behaviours_[index] = nullptr;
        behavioursDirty_ = true;
    }
}

void Engine::CompactBehaviours() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        if (!behaviours_[i]) continue;
        // kept never passes i, so no slot is overwritten before it is read. From A, null, C comes
        // A, C, and the index of C goes from 2 to 1.
        behaviours_[kept] = behaviours_[i];
        starting_.Set(kept, starting_[i]);
        updating_.Set(kept, updating_[i]);
        lateUpdating_.Set(kept, lateUpdating_[i]);
        behaviours_[kept]->registryIndex_ = kept;
        ++kept;
    }
    behaviours_.resize(kept);
    starting_.Truncate(kept);
    updating_.Truncate(kept);
    lateUpdating_.Truncate(kept);
    behavioursDirty_ = false;
}

void Engine::UpdateLive(Component& component) {
    if (!component.isBehaviour_) return;
    const auto& behaviour = static_cast<const Behaviour&>(component);
    const std::size_t index = behaviour.registryIndex_;
    // Behaviours without a slot have no bits to set.
    if (behaviour.registered_ && index < behaviours_.size() && behaviours_[index] == &behaviour)
        SetLive(index, behaviour, component.isActiveAndEnabled());
}

void Engine::SetLive(std::size_t index, const Behaviour& behaviour, bool live) {
    // A live behaviour not yet started can have its update bit set as well; the loops check
    // started_ before calling it.
    starting_.Set(index, live && !behaviour.started_);
    updating_.Set(index, live && behaviour.ownsUpdate_);
    lateUpdating_.Set(index, live && behaviour.ownsLateUpdate_);
}

void Engine::NotifyDestroy(GameObject& object) {
    // A separate pass for each step: every OnDisable comes before the first OnDestroy, and owned
    // routines end last. No object has been freed by this function, so OnDestroy can still reach
    // its neighbours.
    std::vector<Ref<Component>> components;
    CollectSubtree(object, components);
    for (const auto& ref : components) {
        Component* c = ref.get();
        if (!c) continue;
        if (c->enableDelivered_) {
            c->enableDelivered_ = false;
            c->OnDisable();
        }
    }
    for (const auto& ref : components) {
        Component* c = ref.get();
        // A component that never woke gets no OnDestroy.
        if (c && c->awoken_) c->OnDestroy();
    }
    for (const auto& ref : components) {
        if (Component* c = ref.get()) StopOwnedWork(*c);
    }
}

void Engine::StopOwnedWork(Component& component) {
    // While the owner is still whole: a routine's frame may reach its owner as it is destroyed.
    if (!component.isBehaviour_) return;
    routines_.StopAllOwnedBy(component.handleId());
    routines_.CancelAllInvokes(component.handleId());
}

void Engine::DestroyNow(GameObject& object) {
    // Set here too, because TearDownScene arrives without a Destroy call. It keeps the callbacks
    // below from enabling a component again or queueing the object.
    object.destroyPending_ = true;
    NotifyDestroy(object);
    // Taken out of the tree first, so its parent or scene no longer lists it while it is being
    // destroyed.
    std::unique_ptr<GameObject> owned =
        object.parent_ ? object.parent_->DetachChild(object) : DetachRoot(object);
    owned.reset();
}

void Engine::DestroyComponentNow(Component& component) {
    if (component.enableDelivered_) {
        component.enableDelivered_ = false;
        component.OnDisable();
    }
    if (component.awoken_) component.OnDestroy();
    StopOwnedWork(component);
    auto& list = component.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    // Erasing frees the component, so nothing may touch it after this line.
    if (it != list.end()) list.erase(it);
}

void Engine::FlushDestroys() {
    // Destroy calls made while flushing join the same flush.
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
        // Components go before whole objects. One that is already gone reads null and is skipped.
        if (Component* c = componentDestroyQueue_[i].get()) DestroyComponentNow(*c);
    }
    componentDestroyQueue_.clear();
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (GameObject* o = destroyQueue_[i].get()) DestroyNow(*o);
    }
    destroyQueue_.clear();
}

// Goes from the last root to the first and looks again each time, so a root added to this scene by
// an OnDestroy call is torn down too.
void Engine::TearDownScene(Scene& scene) {
    while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
}

// ----- scenes and templates -----

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    sceneBuilders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return sceneBuilders_.contains(std::string(name));
}

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> names;
    names.reserve(sceneBuilders_.size());
    for (const auto& entry : sceneBuilders_) names.push_back(entry.first);
    // The map has no fixed order, so sorting keeps the list the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

void Engine::LoadScene(std::string name) {
    // Checked at once, so an unknown name leaves an earlier request in place.
    if (!HasScene(name)) {
        Log::Error("No scene named '" + name + "'");
        return;
    }
    // The last request in a frame wins.
    pendingScene_ = std::move(name);
}

void Engine::LoadSceneNow(const std::string& name) {
    auto it = sceneBuilders_.find(name);
    if (it == sceneBuilders_.end()) {
        Log::Error("No scene named '" + name + "'");
        return;
    }
    // Carries out waiting destroys first, including those for persistent objects, because
    // TearDownScene empties the queues.
    FlushDestroys();
    TearDownScene(*activeScene_);
    // Must be in place before the builder runs, since CreateObject puts new roots into the active
    // scene.
    activeScene_ = std::make_unique<Scene>(name);
    {
        // Closes before the listeners run, so unless an outer scope is open they meet a scene
        // whose active components are awake.
        ConstructionScope scope;
        it->second();
    }
    for (std::size_t i = 0; i < sceneLoadedListeners_.size(); ++i) sceneLoadedListeners_[i](*activeScene_);
}

void Engine::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    sceneLoadedListeners_.push_back(std::move(listener));
}

void Engine::RegisterTemplate(std::string name, TemplateBuilder builder) {
    templates_[std::move(name)] = std::move(builder);
}

bool Engine::HasTemplate(std::string_view name) const {
    return templates_.contains(std::string(name));
}

GameObject* Engine::Instantiate(std::string_view name, GameObject* parent) {
    auto it = templates_.find(std::string(name));
    if (it == templates_.end()) {
        Log::Error("No template named '" + std::string(name) + "'");
        return nullptr;
    }
    // Closes on return, so the new components wake before the caller gets the object, unless an
    // outer scope is still open.
    ConstructionScope scope;
    return &it->second(parent);
}

// ----- shorthands -----

GameObject& CreateGameObject(std::string name, GameObject* parent) {
    // Needs a live engine, as do the other shorthands below.
    return Engine::Get().CreateObject(std::move(name), parent);
}
void Destroy(GameObject& object) {
    Engine::Get().Destroy(object);
}
void Destroy(Component& component) {
    Engine::Get().Destroy(component);
}
void DontDestroyOnLoad(GameObject& object) {
    Engine::Get().DontDestroyOnLoad(object);
}
GameObject* Find(std::string_view name) {
    return Engine::Get().Find(name);
}
GameObject* Instantiate(std::string_view templateName, GameObject* parent) {
    return Engine::Get().Instantiate(templateName, parent);
}
void LoadScene(std::string name) {
    Engine::Get().LoadScene(std::move(name));
}

}  // namespace Lumora::Engine
