#pragma once
// Draws the blob: one mesh, a ring of contour vertices around a centre
// vertex filled as a fan, in the colour of its world, with a darker outline.
// Owns the blob's shape description (four animated key points with Bézier
// controls around a rectangle of Size) and redraws every frame from the
// contour the physics fitted to the ground.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "character/AnimationBezeirPoint.h"
#include "character/CharacterColliderPoint.h"
#include "character/ContourRing.h"
#include "core/BezeirPoint.h"
#include "core/SpriteProperties.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace sq {

struct SquashStateProperties;
struct WorldPalette;

class DrawCharacter : public Component {
public:
    // ---- designer fields ----
    SpriteProperties SpriteProps{"Player", 0};  // sorting of the body; the eyes sort just above it
    Color MainColor{0.98f, 0.55f, 0.62f, 1};    // body colour; replaced by the world's entry of mainColors
    Color MainEyeParticleColor = Color::White();
    Color AccentEyeParticleColor = Color::White();
    Color MainDashParticleColor = Color::White();
    Color AccentDashParticleColor = Color::White();
    // Effect objects. Their renderers' materials receive the colours as
    // "_StartColor" (and the eye glows "_TintColor").
    Weak<Object> MainDashParticleSystem;
    Weak<Object> AccentDashParticleSystem;
    Weak<Object> LeftEyeParticleSystem;
    Weak<Object> RightEyeParticleSystem;
    Weak<Object> LeftEyeEssenceParticleSystem;
    Weak<Object> RightEyeEssenceParticleSystem;
    Vec2 Size{72, 48};         // units: width and height of the rest rectangle
    int NumVerticesPerLine = 3;  // N: ring samples per side between the corners, at least 1
    std::vector<Color> mainColors;  // body colour of worlds 1..5 (index 0..4)
    // Look of the drawn body (the contour itself stays exact): the ring is
    // resampled evenly into SmoothSamples display points per ring point and
    // smoothed along its length over CornerRadius, which rounds the corners
    // softly while flat runs (a bottom lying on the ground) stay flat.
    int SmoothSamples = 4;
    float CornerRadius = 22.0f;      // units
    float OutlineWidth = 3.0f;       // units
    float OutlineDarkening = 0.62f;  // outline colour = body colour x this

    // ---- run-time state read by the animation and the physics ----
    std::array<AnimationBezeirPoint, 4> AnimationKeyPoints;  // rebuilt by Create()
    bool CanAnimateEyes = false;
    Vec3 AdditionalOffset{};  // added to every contour-drawn vertex (soft terrain presses)

    // ---- engine calls ----
    void OnCreate() override;

    // ---- operations ----
    const std::vector<Vec3>& Vertices() const { return vertices_; }
    // The ring mesh: 4a + 1 vertices, UVs and the fan's triangles.
    const Mesh& RingMesh() const { return mesh_; }
    ContourRing Ring() const { return ContourRing(NumVerticesPerLine); }
    // The body as it is drawn (the smoothed ring), local space: what the
    // eyes must stay inside.
    std::span<const Vec2> DrawnOutline() const { return displayRing_; }

    Vec3 EyeScale() const;
    void SetEyeScale(Vec3 scale);  // eye systems 0 and 1 only; their children keep theirs
    Color PlayerColor() const;
    void SetPlayerColor(Color color);
    void ResetColor() { SetPlayerColor(MainColor); }

    // A new shape: Size from the squash state, then Create(). Holders of the
    // old AnimationKeyPoints must read them again.
    void CreateCharacter(const SquashStateProperties& props);
    void CreateCharacter(Vec2 size);
    void Create();
    void DrawShape();
    // The per-frame redraw from the physics contour; center and grounded are
    // part of the call but not needed for drawing.
    void DrawContourShape(std::span<const CharacterColliderPoint> colliderPoints, Vec3 center, bool grounded);

    void SetEyeSortingLayer(const SpriteProperties& props);
    void SetEyeLayer(std::string_view layerName);
    static void SetRendererSortingLayerProperties(Renderer& renderer, const SpriteProperties& props, int orderOffset);
    void PlayEyeParticles();
    void StopEyeParticles();
    void SetupColors();
    // The same set-up from a world's colours instead of the scene's name;
    // scenes may call it on an event (nothing in the game does).
    void SetupColors(const WorldPalette& world);

    // The rest ring (4a points) built from the key points' rest positions:
    // what the physics takes as its base shape.
    void RestRing(std::vector<Vec2>& out) const;

private:
    void FindEyeSystems();
    void UpdateVertices(int i, int k, bool doMid);
    void UpdateMesh();
    void RebuildDisplay();
    void ApplyColors();
    // Start colours of the effects, the eye glows' tint, the body and the pulse's particles (false: no pulse).
    bool ApplyEffectColors();
    // Sample j (1..N) of the animated Bézier from key `side` to the next key.
    Vec3 Sample(int side, int j) const;

    std::vector<Vec3> vertices_;
    std::vector<Vec2> uvs_;
    Mesh mesh_;
    MeshRenderer* renderer_ = nullptr;
    LineRenderer* outline_ = nullptr;
    std::array<Weak<Object>, 4> eyeSystems_;  // left eye, right eye, their first children
    std::array<BezeirPoint, 4> _contourBezeirPoints;
    // Display buffers: the resampled ring and one smoothing pass.
    std::vector<Vec2> displayRing_;
    std::vector<Vec2> displayScratch_;
    // The ring and radius the display was last built from: a blob at rest
    // draws the same ring again, so it is not resampled again.
    std::vector<Vec3> displayedVertices_;
    float displayedCornerRadius_ = -1;
};

}  // namespace sq
