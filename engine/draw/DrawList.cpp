/*
 * Turns a World into a flat list of boxes, lines, billboards and UI items, reading state without
 * changing it. BuildDrawList clears the list, copies the view from a camera, then goes through
 * renderers, particle systems and overlay canvases. A skinned mesh becomes a stacked or bone-posed
 * figure, trying its animator's bones first, then a capsule, then a fixed size; other meshes
 * become a single box. Canvases are walked as trees, so UI items come out parent before child,
 * with a slider's or toggle's own item after its subtree.
 */
#include "engine/draw/DrawList.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace fl {

namespace {

Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// The shared list holds the renderer's instances once it has any, so a dead enemy's grey shows;
// materials() would make instances, which is a change of state.
Color ColorOf(const Renderer& r) {
    // With no material the colour is white; alpha is forced to 1, so boxes come out opaque
    // whatever the material says.
    auto m = r.sharedMaterial();
    Color c = m ? m->color : Color::white;
    c.a = 1;
    return c;
}

// The first enabled camera tagged MainCamera wins wherever it stands in object order; failing that
// the first enabled one, and null when there is none. Inactive objects are already left out by the
// find, so enabled() is the remaining test.
Camera* ViewCamera(const World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// A character with no box of its own: legs, body and head stacked in its capsule.
void AddFigure(const Transform& t, Vector3 center, float radius, float height, Color color, DrawList& out) {
    const Quaternion r = t.rotation();
    // Feet are half the height below the capsule's centre along the object's own up, so a tilted
    // character's boxes tilt together.
    const Vector3 base = t.TransformPoint(center) - r * Vector3(0, height / 2, 0);
    const float w = radius * 2;
    // The shares add up to the full height: 1.8 gives legs 0.81, body 0.63 and head 0.36.
    const float legs = height * 0.45f, body = height * 0.35f, head = height * 0.2f;
    out.boxes.push_back({base + r * Vector3(0, legs / 2, 0), r, {w * 0.8f, legs, w * 0.5f}, color});
    out.boxes.push_back({base + r * Vector3(0, legs + body / 2, 0), r, {w, body, w * 0.6f}, color});
    // The head box fills 0.9 of its share, which leaves a thin gap above the body: for a height of
    // 1.8 it is 0.324 tall, centred 1.62 above the feet.
    out.boxes.push_back(
        {base + r * Vector3(0, legs + body + head / 2, 0), r, {w * 0.5f, head * 0.9f, w * 0.5f}, color});
}

// A box of `thickness` from a to b, its depth axis along the segment.
void AddSegment(Vector3 a, Vector3 b, float thickness, Quaternion facing, Color color, DrawList& out) {
    const Vector3 d = b - a;
    const float length = d.magnitude();
    // Also keeps the division by length below from meeting zero, as when both ends coincide.
    if (length < 1e-4f) return;
    // LookRotation needs an up that is not parallel to the segment. Within about 8 degrees of the
    // figure's up (cosine above 0.99) its forward is used instead; the legs of an upright figure
    // take this branch.
    const Vector3 up = std::abs(Vector3::Dot(d / length, facing * Vector3::up)) > 0.99f ? facing * Vector3::forward
                                                                                        : facing * Vector3::up;
    out.boxes.push_back({(a + b) * 0.5f, Quaternion::LookRotation(d, up), {thickness, thickness, length}, color});
}

// A character posed from its humanoid bones: legs to the ground, body, head, the bound hands.
// An arms-only mesh (shown while aiming, when the body hides) is just the arms.
bool AddPosedFigure(const Animator& animator, const Transform& root, Color color, bool armsOnly, DrawList& out) {
    const Transform* hips = animator.GetBoneTransform(HumanBodyBones::Hips);
    const Transform* head = animator.GetBoneTransform(HumanBodyBones::Head);
    // Returns before adding a box, so the caller can fall back to another figure without drawing
    // two.
    if (!hips || !head) return false;
    const Quaternion facing = root.rotation();
    const Vector3 right = facing * Vector3::right;
    const Vector3 h = hips->position(), top = head->position();
    const float ground = root.position().y;
    if (!armsOnly)
        for (float side : {-0.12f, 0.12f}) {
            // Leg bones are not read: each leg drops straight from beside the hips to the height
            // of the root's position, so a raised foot does not show.
            const Vector3 hip = h + right * side;
            AddSegment(hip, Vector3(hip.x, ground, hip.z), 0.16f, facing, color, out);
        }
    // The torso stops 0.14 short of the head bone, measured along the line from hips to head.
    const Vector3 neck = top - (top - h).normalized() * 0.14f;
    if (!armsOnly) {
        AddSegment(h, neck, 0.38f, facing, color, out);
        out.boxes.push_back({top, head->rotation(), {0.24f, 0.26f, 0.24f}, color});
    }
    const Transform* spine = animator.GetBoneTransform(HumanBodyBones::Spine);
    // The arms start 70% of the way from spine to neck, or at the neck when no spine is bound. A
    // hand that is not bound just leaves out its arm.
    const Vector3 shoulders = spine ? spine->position() + (neck - spine->position()) * 0.7f : neck;
    for (auto [bone, side] : {std::pair{HumanBodyBones::RightHand, 0.22f}, std::pair{HumanBodyBones::LeftHand, -0.22f}})
        if (const Transform* hand = animator.GetBoneTransform(bone))
            AddSegment(shoulders + right * side, hand->position(), 0.1f, facing, color, out);
    return true;
}

// The colour of a character's body, for the parts that have no material of their own (the
// arms shown while aiming): the first skinned mesh under `root` that has one.
std::optional<Color> BodyColor(const Transform& root) {
    // An object's own components come before its children, and the search goes depth first, so
    // hierarchy order decides between several materials.
    for (auto& c : root.gameObject().components())
        if (auto* r = dynamic_cast<const SkinnedMeshRenderer*>(c.get()); r && r->sharedMaterial()) return ColorOf(*r);
    for (const Transform* child : root.children())
        if (auto color = BodyColor(*child)) return color;
    return std::nullopt;
}

bool EndsWith(const std::string& s, std::string_view end) {
    // The size test must come first: for a string shorter than the ending the unsigned subtraction
    // would wrap to a huge position and compare would throw.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

void AddRenderer(const Renderer& renderer, DrawList& out) {
    const GameObject& go = renderer.gameObject();
    const Transform& t = go.transform();
    Color color = ColorOf(renderer);
    if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer)) {
        const bool armsOnly = EndsWith(skinned->sharedMesh, "_arms");
        // The mesh usually sits below its animator, so the search climbs from the mesh's own
        // object and takes the nearest one.
        for (const Transform* p = &t; p; p = p->parent())
            if (auto* animator = p->gameObject().GetComponent<Animator>()) {
                // The figure's ground and facing come from the nearest object with a capsule,
                // starting at the animator's own, or from the topmost ancestor when none has one.
                const Transform* root = p;
                while (root->parent() && !root->gameObject().GetComponent<CapsuleCollider>()) root = root->parent();
                if (!renderer.sharedMaterial())
                    if (auto body = BodyColor(*root)) color = *body;
                // If hips or head are missing the break ends the climb; animators further up are
                // not tried and the capsule search below takes over.
                if (AddPosedFigure(*animator, *root, color, armsOnly, out)) return;
                break;
            }
        // A character's capsule sits on its root object, the mesh usually on a child.
        for (const Transform* p = &t; p; p = p->parent())
            if (auto* capsule = p->gameObject().GetComponent<CapsuleCollider>()) {
                // The wider horizontal scale sets the radius: radius 0.3 and height 2 at scale (1,
                // 0.9, 1.5) give 0.45 and 1.8.
                const Vector3 s = p->lossyScale();
                AddFigure(*p, capsule->center(), capsule->radius() * std::max(s.x, s.z), capsule->height() * s.y, color,
                          out);
                return;
            }
        // No capsule up the hierarchy: a figure 1.8 tall. At unit scale the centre at 0.9 puts its
        // feet on the transform's position.
        AddFigure(t, {0, 0.9f, 0}, 0.3f, 1.8f, color, out);
        return;
    }
    // The collider's size stands in for the mesh's, so the box drawn is the one physics uses,
    // offset by the collider's centre.
    if (auto* box = go.GetComponent<BoxCollider>()) {
        out.boxes.push_back({t.TransformPoint(box->center()), t.rotation(), Scale(box->size(), t.lossyScale()), color});
        return;
    }
    // A unit cube shown at its transform's scale (level boxes without colliders); anything else
    // without a box is a carried item (guns, hands, gear): a small box, not a metre-wide one.
    auto* mesh = dynamic_cast<const MeshRenderer*>(&renderer);
    const Vector3 size = mesh && mesh->mesh == "cube" ? Vector3(1, 1, 1) : Vector3(0.12f, 0.12f, 0.35f);
    out.boxes.push_back({t.position(), t.rotation(), Scale(size, t.lossyScale()), color});
}

void AddLine(const LineRenderer& line, DrawList& out) {
    const auto& points = line.positions();
    const Transform& t = line.transform();
    // Local points go through the transform; world-space points are used as they are.
    auto at = [&](size_t i) { return line.useWorldSpace ? points[i] : t.TransformPoint(points[i]); };
    const size_t n = points.size();
    // An open line of n points has n - 1 segments. A loop adds one from the last point back to the
    // first, but not with two points, where it would retrace the same segment. Fewer than two
    // points give no segment, so n - 1 is not zero in the divisions below.
    for (size_t i = 0; i + 1 < n || (line.loop && n > 2 && i < n); ++i) {
        const float f0 = static_cast<float>(i) / static_cast<float>(n - 1);
        const float f1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
        // Width is the mean of both ends for the whole line (0.1 and 0.3 give 0.2), while colour
        // runs along it by point index, not by distance.
        out.lines.push_back({at(i), at((i + 1) % n), (line.startWidth + line.endWidth) / 2,
                             Color::Lerp(line.startColor, line.endColor, f0),
                             Color::Lerp(line.startColor, line.endColor, f1)});
    }
}

DrawUiItem::State StateOf(const Selectable& s) {
    // Tested first, so a control that stops being interactable while held reads as disabled, not
    // pressed.
    if (!s.IsInteractable()) return DrawUiItem::State::Disabled;
    return s.currentSelectionState() == SelectionState::Pressed ? DrawUiItem::State::Pressed
                                                                : DrawUiItem::State::Normal;
}

// The selectable whose target graphic this is (a button's image), on its object or above it.
const Selectable* SelectableOf(const Graphic& graphic) {
    // The match is by address against the target graphic, so a label on a button does not take the
    // button's state unless it is the target itself.
    for (const Transform* t = &graphic.transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* s = dynamic_cast<const Selectable*>(c.get());
                s && s->enabled() && s->targetGraphic.get() == &graphic)
                return s;
    return nullptr;
}

// A control's alpha is its canvas groups', as its graphics' is.
float GroupAlpha(const Transform& t) {
    float alpha = 1;
    for (const Transform* p = &t; p; p = p->parent()) {
        auto* g = p->gameObject().GetComponent<CanvasGroup>();
        // A disabled group is passed over whole: neither its alpha nor its ignoreParentGroups
        // counts.
        if (!g || !g->enabled()) continue;
        alpha *= g->alpha;
        // Comes after the multiplication, so the group that cuts off its parents still applies its
        // own alpha. Nested groups of 0.5 and 0.5 otherwise give 0.25.
        if (g->ignoreParentGroups) break;
    }
    return alpha;
}

// Looks at the rect's own object, not its children; an unset or destroyed rect counts as not
// shown.
bool ShownGraphic(const Ref<RectTransform>& rect) {
    if (!rect) return false;
    for (auto& c : rect->gameObject().components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->IsShown()) return true;
    return false;
}

// The slider's knob and the toggle's box, after the control's own images and its children.
void AddControl(const GameObject& go, DrawList& out) {
    auto* rt = dynamic_cast<const RectTransform*>(&go.transform());
    if (!rt) return;
    for (auto& c : go.components()) {
        auto* s = dynamic_cast<const Selectable*>(c.get());
        if (!s || !s->isActiveAndEnabled()) continue;
        DrawUiItem item;
        item.rect = rt->ScreenRect();
        item.state = StateOf(*s);
        item.color = Color(1, 1, 1, GroupAlpha(go.transform()));
        if (auto* slider = dynamic_cast<const Slider*>(s)) {
            item.kind = DrawUiItem::Kind::Slider;
            item.value = slider->normalizedValue();
            const auto d = slider->direction();
            // Two flags carry the direction: TopToBottom sets both, BottomToTop just vertical,
            // RightToLeft just reversed.
            item.vertical = d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
            item.reversed = d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
            item.hasHandle = ShownGraphic(slider->handleRect);
        } else if (auto* toggle = dynamic_cast<const Toggle*>(s)) {
            item.kind = DrawUiItem::Kind::Toggle;
            item.value = toggle->isOn() ? 1.f : 0.f;
        } else {
            // Other selectables, such as buttons, add no item here; their state already shows on
            // their target graphic.
            continue;
        }
        out.ui.push_back(std::move(item));
    }
}

void AddGraphics(const Transform& t, DrawList& out) {
    const GameObject& go = t.gameObject();
    // The walk goes through transforms, not the World's finds, so inactive objects must be dropped
    // here; returning skips their subtree and control too.
    if (!go.activeInHierarchy()) return;
    for (auto& c : go.components()) {
        auto* graphic = dynamic_cast<const Graphic*>(c.get());
        // Skips this graphic alone; the object's children are still walked.
        if (!graphic || !graphic->IsShown()) continue;
        const RectTransform* rt = graphic->rectTransform();
        if (!rt) continue;
        DrawUiItem item;
        item.rect = rt->ScreenRect();
        item.color = graphic->displayedColor();
        if (const Selectable* s = SelectableOf(*graphic)) item.state = StateOf(*s);
        if (auto* text = dynamic_cast<const Text*>(graphic)) {
            item.kind = DrawUiItem::Kind::Text;
            item.text = text->text;
            const Canvas* canvas = graphic->canvas();
            // Brings the font to the canvas's scale: size 24 at a factor of 1.5 becomes 36.
            item.fontSize = static_cast<float>(text->fontSize) * (canvas ? canvas->scaleFactor() : 1.f);
            item.alignment = static_cast<int>(text->alignment);
        } else if (auto* image = dynamic_cast<const Image*>(graphic)) {
            // For an image the text field carries the sprite's name, not words to show.
            if (image->sprite) item.text = image->sprite->name;
            if (image->type == Image::Type::Filled && image->fillAmount() < 1) {
                // Filled bars shrink along their axis; radial fills show as their share of width.
                const float f = image->fillAmount();
                // The rect's origin stays put and one side shrinks: width 200 at a fill of 0.25
                // becomes 50, whichever end the fill starts from.
                if (image->fillMethod == Image::FillMethod::Vertical)
                    item.rect.height *= f;
                else
                    item.rect.width *= f;
            }
        }
        out.ui.push_back(std::move(item));
    }
    for (const Transform* child : t.children()) AddGraphics(*child, out);
    AddControl(go, out);
}

}  // namespace

// Leaves screen alone; BuildDrawList sets it right after. Clearing vectors keeps their capacity,
// so a list reused each frame seldom allocates.
void DrawList::Clear() {
    view = {};
    boxes.clear();
    lines.clear();
    billboards.clear();
    ui.clear();
}

void BuildDrawList(const World& world, DrawList& out) {
    out.Clear();
    out.screen = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // With no enabled camera the view stays as Clear left it, while the rest of the list is still
    // built.
    if (Camera* camera = ViewCamera(world)) {
        const Transform& t = camera->transform();
        out.view.valid = true;
        out.view.position = t.position();
        out.view.rotation = t.rotation();
        out.view.fieldOfView = camera->fieldOfView;
        out.view.nearClip = camera->nearClipPlane;
        out.view.farClip = camera->farClipPlane;
        out.view.background = camera->backgroundColor;
        out.view.background.a = 1;
    }
    for (Renderer* r : world.FindObjectsOfType<Renderer>()) {
        if (!r->enabled()) continue;
        // Lines are renderers too, so they must be picked out first or AddRenderer would draw them
        // as small boxes.
        if (auto* line = dynamic_cast<LineRenderer*>(r))
            AddLine(*line, out);
        else
            AddRenderer(*r, out);
    }
    for (ParticleSystem* p : world.FindObjectsOfType<ParticleSystem>()) {
        if (!p->isActiveAndEnabled() || !p->isPlaying()) continue;
        const Vector3 s = p->transform().lossyScale();
        // The largest axis sets the size, since a billboard has one: scale (1, 2, 1) makes a flash
        // 0.3 and other particles 0.6.
        const float scale = std::max({s.x, s.y, s.z});
        // A burst of a fraction of a second that does not loop is a muzzle's flash: small, white-hot.
        if (!p->main.loop && p->main.duration <= 0.25f)
            out.billboards.push_back(
                {DrawBillboard::Kind::Flash, p->transform().position(), 0.15f * scale, Color(1, 0.95f, 0.7f, 1)});
        else
            out.billboards.push_back(
                {DrawBillboard::Kind::Particles, p->transform().position(), 0.3f * scale, Color(1, 0.8f, 0.3f, 0.9f)});
    }
    std::vector<Canvas*> roots;
    // Nested canvases are reached through their root's children; starting a walk at them as well
    // would list their graphics twice.
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas() && c->renderMode == RenderMode::ScreenSpaceOverlay) roots.push_back(c);
    // Lower sortingOrder comes first. The sort must be stable so canvases with equal orders keep
    // object order and do not swap between frames.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : roots) AddGraphics(c->transform(), out);
}

}  // namespace fl
