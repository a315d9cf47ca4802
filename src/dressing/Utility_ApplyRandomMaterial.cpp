/*
 * Picks one texture name from a list on the first frame and gives it to the particle effect's
 * material. A second list can take over, depending on the parent's name.
 */
#include "dressing/Utility_ApplyRandomMaterial.h"

#include "dressing/DressingRandom.h"
#include "platform/ParticleSystem.h"
#include "platform/Registry.h"

namespace sq {

void Utility_ApplyRandomMaterial::OnCreate() { GetObject().SetCosmetic(true); }

void Utility_ApplyRandomMaterial::OnFirstFrame() {
    auto* particles = GetComponent<ParticleSystem>();
    // An empty first list ends it here even if the second has entries, since the draw below needs
    // a range.
    if (!particles || ParticleMats.empty()) return;
    Random random = DressingRandom(GetObject(), 9);
    const int i = random.Range(0, static_cast<int>(ParticleMats.size()));
    const Object* parent = GetObject().Parent();
    // The match is case-sensitive and may sit anywhere in the name. An object without a parent
    // uses the first list.
    const bool alt = Alts && parent && parent->Name().find("Horizontal") != std::string::npos;
    // The second list is drawn with the first's range; an index it lacks keeps the first's choice.
    const std::vector<std::string>& from = alt && i < static_cast<int>(ParticleMats2.size()) ? ParticleMats2 : ParticleMats;
    // With 4 names in the first list and 2 in the second, index 1 can come from either but 3 only
    // from the first.
    particles->material.SetTexture("_MainTex", from[static_cast<size_t>(i)]);
}

namespace {
const bool kApplyRandomMaterialRegistration = [] {
    ComponentType<Utility_ApplyRandomMaterial>("Utility_ApplyRandomMaterial")
        .Field("ParticleMats", &Utility_ApplyRandomMaterial::ParticleMats)
        .Field("ParticleMats2", &Utility_ApplyRandomMaterial::ParticleMats2)
        .Field("Alts", &Utility_ApplyRandomMaterial::Alts);
    return true;
}();
}  // namespace

}  // namespace sq
