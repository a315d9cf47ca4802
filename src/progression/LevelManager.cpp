#include "progression/LevelManager.h"

#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "progression/ILevelHud.h"
#include "progression/LevelFileFormat.h"
#include "progression/SaveNotice.h"

namespace sq {
namespace {

// A level lists its elements in record order as the objects that carry
// them; an object without such an element is named and left out.
template <class I>
auto ElementList(std::vector<ElementRef<I>> LevelManager::*member, const char* kind) {
    return [member, kind](LevelManager& manager, const std::vector<Object*>& objects, std::string& error) {
        std::vector<ElementRef<I>>& list = manager.*member;
        list.clear();
        for (size_t i = 0; i < objects.size(); ++i) {
            I* element = nullptr;
            Component* owner = nullptr;
            if (Object* o = objects[i])
                for (const auto& c : o->Components())
                    if ((element = dynamic_cast<I*>(c.get()))) {
                        owner = c.get();
                        break;
                    }
            // A gap keeps the later elements on their own entries.
            list.emplace_back(owner, element);
            if (objects[i] && !element) {
                if (!error.empty()) error += "; ";
                error += "entry " + std::to_string(i) + " \"" + objects[i]->Name() + "\" is not " + kind;
            }
        }
        return error.empty();
    };
}

const auto kRegistration =
    ComponentType<LevelManager>("LevelManager")
        .Field("SaveFilePath", &LevelManager::SaveFilePath)
        .ObjectListField("TheCollectibles", ElementList(&LevelManager::TheCollectibles, "an essence"))
        .ObjectListField("checkPoints", ElementList(&LevelManager::checkPoints, "a checkpoint"))
        .ObjectListField("TheButtons", ElementList(&LevelManager::TheButtons, "a button"))
        .ObjectListField("BreakablePlatforms", ElementList(&LevelManager::BreakablePlatforms, "a breakable platform"))
        .ObjectListField("SecretShrines", ElementList(&LevelManager::SecretShrines, "a secret shrine"))
        .ObjectListField("BreakableCritters", ElementList(&LevelManager::BreakableCritters, "a group of critters"))
        .ObjectListField("WallPaintings", ElementList(&LevelManager::WallPaintings, "a wall painting"));

constexpr const char* kKeptAsideNotice = "Your saved progress could not be read. It has been kept aside and a new save started.";

// The tutorial's checkpoints offer no video hints: its record keeps default
// hint entries that no checkpoint is bound to.
constexpr const char* kTutorialScene = "World-1-0";

template <class Entry>
void SetIndex(Entry& entry, size_t index) {
    if constexpr (requires { entry.ID; }) entry.ID = static_cast<int>(index);
}

// The element's own entry (its designer values) as the entry of slot
// `index`; a destroyed element leaves a default entry.
template <class I, class Entry>
std::shared_ptr<Entry> OwnEntry(const ElementRef<I>& element, std::shared_ptr<Entry> I::*member, size_t index,
                                bool numbered) {
    std::shared_ptr<Entry> entry;
    if (I* live = element.get()) {
        if (!(live->*member)) live->*member = std::make_shared<Entry>();
        entry = live->*member;
    } else {
        entry = std::make_shared<Entry>();
    }
    if (numbered) SetIndex(*entry, index);
    return entry;
}

// A fresh array: one slot per element holding that element's entry.
template <class I, class Entry>
void Fill(const std::vector<ElementRef<I>>& elements, Entries<Entry>& slots, std::shared_ptr<Entry> I::*member,
          bool numbered) {
    slots.assign(elements.size(), nullptr);
    for (size_t i = 0; i < elements.size(); ++i) slots[i] = OwnEntry(elements[i], member, i, numbered);
}

// Each element takes the stored entry of its slot. Slots the record lacks
// (or holds empty) get the element's own entry, as a fresh record would.
template <class I, class Entry>
void Bind(const std::vector<ElementRef<I>>& elements, Entries<Entry>& slots, std::shared_ptr<Entry> I::*member,
          bool numbered) {
    if (slots.size() < elements.size()) slots.resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        if (!slots[i]) slots[i] = OwnEntry(elements[i], member, i, numbered);
        if (I* live = elements[i].get()) live->*member = slots[i];
    }
}

template <class I>
void FindElements(const Scene& scene, std::vector<ElementRef<I>>& out) {
    out.clear();
    std::vector<Component*> components;
    scene.FindAll(components, true);
    for (Component* component : components)
        if (I* element = dynamic_cast<I*>(component)) out.emplace_back(component, element);
}

// Calls show(element) for each live element whose stored entry says so.
template <class I, class Entry, class Stored, class Show>
void ShowStored(const std::vector<ElementRef<I>>& elements, const Entries<Entry>& slots, Stored stored, Show show) {
    for (size_t i = 0; i < elements.size() && i < slots.size(); ++i)
        if (I* live = elements[i].get())
            if (slots[i] && stored(*slots[i])) show(*live);
}

}  // namespace

void LevelManager::OnFirstFrame() {
    // A level map cannot list the elements (a list of object references is
    // no designer field): a manager given none binds the scene's own, in the
    // order the level file creates them, which stays the same from run to
    // run.
    if (TheCollectibles.empty() && TheButtons.empty() && BreakablePlatforms.empty() && SecretShrines.empty() &&
        BreakableCritters.empty() && WallPaintings.empty())
        FindPersistance();
    LoadLevelData();
    // The icons first, so the stored states below can light them.
    if (ILevelHud* hud = GetScene().Single<ILevelHud>()) {
        hud->SetupCollectibleUI(static_cast<int>(LevelData->Collectibles.size()));
        hud->UpdateLevelCollectiblesUI(*LevelData);
    }
    SetUpLevelState();
}

void LevelManager::OnDestroy() {
    // A save that failed earlier gets one more chance before the scene goes.
    if (file_ && file_->WritePending()) file_->Write();
}

LevelFile& LevelManager::File() {
    if (!file_) {
        const std::string& folder = GetScene().GetEngine().DataDir();
        // No data folder (a headless run given none): the progress lives in memory.
        file_ = std::make_unique<LevelFile>(folder.empty() ? std::string() : folder + SaveFilePath);
    }
    return *file_;
}

const LevelRecords& LevelManager::Records() const {
    static const LevelRecords kNone;
    return file_ ? file_->Records() : kNone;
}

std::string LevelManager::KeptAsideAs() const { return file_ ? file_->KeptAsideAs() : std::string(); }

bool LevelManager::SavePending() const { return file_ && file_->WritePending(); }

bool LevelManager::BindsVideoHints() const { return GetScene().Name() != kTutorialScene; }

void LevelManager::LoadLevelData() {
    const std::string& name = GetScene().Name();
    LoadData();
    if (File().Find(name)) {
        SetUpLevelData();
    } else {
        CreateLevelData();
        SaveData();
    }
}

void LevelManager::LoadData() {
    LevelFile& file = File();
    switch (file.Read()) {
        case LevelFile::ReadOutcome::Read:
            if (std::shared_ptr<Level> stored = file.Find(GetScene().Name())) LevelData = stored;
            break;
        case LevelFile::ReadOutcome::KeptAside:
            SaveNotice::Show(GetScene(), kKeptAsideNotice);
            file.Write();
            break;
        case LevelFile::ReadOutcome::Missing:
            file.Write();
            break;
        case LevelFile::ReadOutcome::Unreadable:
            break;
    }
}

bool LevelManager::SaveData() {
    // A save before the level start (the world manager's, right after a
    // scene load) must not replace the other levels' records with this one.
    if (!File().HasRead()) LoadData();
    if (!LevelData || LevelData->Name.empty()) return false;
    File().Put(LevelData);
    return File().Write();
}

void LevelManager::CreateLevelData() {
    if (!LevelData) LevelData = std::make_shared<Level>();
    Level& level = *LevelData;
    level.Name = GetScene().Name();
    Fill(TheCollectibles, level.Collectibles, &ILevelCollectible::Collectible, true);
    if (BindsVideoHints()) {
        Fill(checkPoints, level.VideoHints, &ILevelCheckpoint::VideoHint, false);
    } else {
        level.VideoHints.assign(checkPoints.size(), nullptr);
    }
    Fill(TheButtons, level.Buttons, &ILevelButton::Button, true);
    Fill(BreakablePlatforms, level.Breakables, &ILevelBreakable::Breakable, true);
    Fill(SecretShrines, level.Secrets, &ILevelSecret::Secret, true);
    Fill(BreakableCritters, level.Critters, &ILevelCritters::Critter, true);
    Fill(WallPaintings, level.Paintings, &ILevelPainting::Painting, true);
    level.InfectionLevel = 1;
}

void LevelManager::SetUpLevelData() {
    Level& level = *LevelData;
    Bind(TheCollectibles, level.Collectibles, &ILevelCollectible::Collectible, true);
    if (BindsVideoHints()) Bind(checkPoints, level.VideoHints, &ILevelCheckpoint::VideoHint, false);
    Bind(TheButtons, level.Buttons, &ILevelButton::Button, true);
    Bind(BreakablePlatforms, level.Breakables, &ILevelBreakable::Breakable, true);
    Bind(SecretShrines, level.Secrets, &ILevelSecret::Secret, true);
    Bind(BreakableCritters, level.Critters, &ILevelCritters::Critter, true);
    // A record saved before paintings existed has none: the scene's own
    // entries fill it, as they would a fresh record.
    Bind(WallPaintings, level.Paintings, &ILevelPainting::Painting, true);
    level.InfectionLevel = 1;
}

void LevelManager::SetUpLevelState() {
    const Level& level = *LevelData;
    ShowStored(TheCollectibles, level.Collectibles, [](const Collectible& e) { return e.Collected; },
               [](ILevelCollectible& essence) { essence.SetCollectStatus(); });
    if (BindsVideoHints()) {
        for (size_t k = 0; k < checkPoints.size() && k < level.VideoHints.size(); ++k)
            if (ILevelCheckpoint* checkpoint = checkPoints[k].get())
                if (level.VideoHints[k]) checkpoint->VideoHint = level.VideoHints[k];
    }
    for (size_t i = 0; i < TheButtons.size(); ++i) {
        ILevelButton* button = TheButtons[i].get();
        if (!button) continue;
        button->RunFirstFrameSetUp();
        if (i < level.Buttons.size() && level.Buttons[i] && level.Buttons[i]->HasOpened) button->OpenDoor(false);
    }
    ShowStored(BreakablePlatforms, level.Breakables, [](const Breakable& e) { return e.Destroyed; },
               [](ILevelBreakable& platform) { platform.Break(); });
    ShowStored(SecretShrines, level.Secrets, [](const Findable& e) { return e.Found; },
               [](ILevelSecret& shrine) { shrine.Find(false); });
    ShowStored(BreakableCritters, level.Critters, [](const FloatingCritters& e) { return e.Destroyed; },
               [](ILevelCritters& critters) { critters.BreakCritter(false); });
    ShowStored(WallPaintings, level.Paintings, [](const Findable& e) { return e.Found; },
               [](ILevelPainting& painting) { painting.Find(false); });
}

void LevelManager::FindPersistance() {
    const Scene& scene = GetScene();
    FindElements(scene, TheCollectibles);
    FindElements(scene, TheButtons);
    FindElements(scene, BreakablePlatforms);
    FindElements(scene, SecretShrines);
    FindElements(scene, BreakableCritters);
    FindElements(scene, WallPaintings);
}

void LevelManager::DumpState(StateDump& root) const {
    if (!LevelData || LevelData->Name.empty()) return;
    root.Set("level", LevelJson(*LevelData));
    StateDump file = root.Child("levelFile");
    file.Set("records", static_cast<int>(Records().size()));
    file.Set("savePending", SavePending());
    file.Set("keptAsideAs", KeptAsideAs());
}

}  // namespace sq
