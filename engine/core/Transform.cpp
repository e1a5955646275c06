/*
 * Stores placement relative to the parent and derives world values on demand. Changes end in
 * MarkDirty, which invalidates the whole branch below, and LocalToWorldMatrix rebuilds a matrix
 * only when it is next read. World-space setters convert their argument through the parent and
 * store a local value. World rotation and scale are composed separately from the matrix, by
 * walking up the parents on each call.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

Transform::~Transform() = default;

void Transform::Reflect(Reflector& r) {
    // Copies are reflected, so the members change only when loading, and the rotation is
    // normalized before it is stored.
    Vector3 position = localPosition_;
    Quaternion rotation = localRotation_;
    Vector3 scale = localScale_;
    r.Field("localPosition", position);
    r.Field("localRotation", rotation);
    r.Field("localScale", scale);
    if (r.IsLoading()) {
        localPosition_ = position;
        localRotation_ = glm::normalize(rotation);
        localScale_ = scale;
        MarkDirty();
    }
}

// Does not stop at a branch that is already dirty, because version_ and the hook must register
// each change. The flag is set before the hook, so a hook that reads the world matrix gets the new
// one.
void Transform::MarkDirty() {
    dirty_ = true;
    ++version_;
    OnTransformChanged();
    for (Transform* child : children_)
        child->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::LocalEulerAngles() const {
    return Quaternions::EulerAngles(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& d) {
    SetLocalRotation(Quaternions::Euler(d));
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    // A clean flag is enough to trust the whole chain, since a change to an ancestor marks this
    // transform too. With a parent at x = 10 and scale 2, a local x of 1 gives a world x of 10 + 2
    // * 1 = 12.
    if (dirty_) {
        const Matrix4x4 local = TRS(localPosition_, localRotation_, localScale_);
        localToWorld_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return localToWorld_;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
    // Inverted anew on each call, and it needs nonzero scales along the chain.
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::Position() const {
    // Column 3 of a glm matrix holds the translation.
    return Vector3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left to solve for
    // local.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

Vector3 Transform::EulerAngles() const {
    return Quaternions::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(const Vector3& d) {
    SetRotation(Quaternions::Euler(d));
}

// Multiplies the scales per axis and ignores rotations, so it is approximate when a rotated child
// sits under an unevenly scaled parent.
Vector3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // Both conversions depend only on the parent, so the order does not matter; version_ rises
    // twice.
    SetRotation(q);
    SetPosition(p);
}

Vector3 Transform::Forward() const {
    return Rotation() * Vectors::Forward;
}
Vector3 Transform::Up() const {
    return Rotation() * Vectors::Up;
}
Vector3 Transform::Right() const {
    return Rotation() * Vectors::Right;
}
void Transform::SetForward(const Vector3& f) {
    SetRotation(Quaternions::LookRotation(f, Vectors::Up));
}
void Transform::SetUp(const Vector3& u) {
    SetRotation(Quaternions::FromToRotation(Vectors::Up, u));
}

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::Self) {
        // The delta is rotated but not scaled: a delta of length 1 moves the object one world unit
        // even at scale 3.
        SetPosition(Position() + TransformDirection(delta));
    } else {
        SetPosition(Position() + delta);
    }
}

void Transform::Rotate(const Vector3& euler, Space space) {
    const Quaternion q = Quaternions::Euler(euler);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    const Quaternion q = Quaternions::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = Quaternions::AngleAxis(degrees, axis);
    // Swings the offset from the pivot. An object at (1, 0, 0) turned 180 degrees about Y around
    // the origin lands at (-1, 0, 0); the next line turns the object by the same amount.
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    const Vector3 dir = target - Position();
    // At a distance of about 1e-6 or less there is no usable direction, so the rotation is kept.
    if (glm::dot(dir, dir) > 1e-12f)
        SetRotation(Quaternions::LookRotation(dir, up));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return MultiplyPoint(LocalToWorldMatrix(), p);
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return MultiplyPoint(WorldToLocalMatrix(), p);
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return Rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(Rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return MultiplyVector(LocalToWorldMatrix(), v);
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return MultiplyVector(WorldToLocalMatrix(), v);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    if (parent && (parent == this || parent->IsChildOf(*this)))
        return;  // no cycles
    // World values must be read before Reparent, after which parent_ is the new parent.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    GetSceneObject().GetWorld().Reparent(GetSceneObject(), parent ? parent->Owner() : nullptr);
    if (worldPositionStays) {
        localRotation_ =
            parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * rotation) : rotation;
        // Dividing by the parent's scale makes LossyScale read the same as before: world scale 6
        // under a parent of scale 2 becomes local 3. On an axis where the parent's scale is 0, the
        // world value is stored as it is.
        const Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3(1);
        localScale_ = Vector3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                              parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                              parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
        localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    }
    // The fields above are written directly, so one call here covers them all, and OnParentChanged
    // then sees the final placement.
    MarkDirty();
    OnParentChanged();
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return children_[index];
}

// Matches the first name among direct children and searches the rest below it. If that fails,
// later siblings of the same name are tried: for "Arm/Hand" with two children called Arm, the Hand
// may be under the second.
Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->Name() != head)
            continue;
        if (slash == std::string_view::npos)
            return child;
        if (Transform* found = child->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : GetSceneObject().RootSiblings();
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    // A transform absent from the list reports 0, the same as the first sibling.
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        // Removed first, so index counts the list without this child: moving A to 1 in A, B, C
        // gives B, A, C. Placement is unchanged, so nothing is marked dirty.
        parent_->RemoveChild(this);
        parent_->InsertChild(this, index);
    } else {
        GetSceneObject().GetWorld().MoveRoot(GetSceneObject(), index);
    }
}

void Transform::SetAsLastSibling() {
    // Larger than any real child count; InsertChild clamps it to the end.
    SetSiblingIndex(1 << 30);
}

void Transform::DetachChildren() {
    // Takes the last child each time instead of iterating, because SetParent alters children_
    // during the loop.
    while (!children_.empty())
        children_.back()->SetParent(nullptr, true);
}

void Transform::RemoveChild(Transform* child) {
    std::erase(children_, child);
}

void Transform::InsertChild(Transform* child, int index) {
    // An index equal to the child count is allowed and appends; negative ones go to the front. The
    // child's parent_ is left to the caller.
    index = std::clamp(index, 0, ChildCount());
    children_.insert(children_.begin() + index, child);
}

}  // namespace Engine
