#pragma once
// A playable character: walks to the cover points the director gives it, reacts to the zones
// on the way, turns the look by a one-finger drag, eases the camera's field of view, casts
// the aim ray, and aims, fires and reloads its weapon (press, slide, release).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Prefab.h"
#include "game/mission/level/LevelTypes.h"
#include "game/player/GunData.h"
#include "game/player/ThirdPersonControllerDesign.h"

namespace fl {

class Animator;
class AudioSource;
class Collider;
class MultiAimConstraint;
class NavMeshAgent;
class Pistol;
class Renderer;
class Rigidbody;
class Sniper;
class TweenAnimation;
class TwoBoneIKConstraint;
class VirtualCamera;
class Weapon;
class BulletPool;

class ThirdPersonController : public Behaviour, public ThirdPersonControllerDesign {
public:
    ThirdPersonController();
    ~ThirdPersonController() override;

    // ---- state and scene references, in the order the design gives them; the designer
    // values are its ThirdPersonControllerDesign ----
    bool canControl = false;
    Ref<NavMeshAgent> agent;
    WeaponType playerWeaponType = WeaponType::Pistol;
    std::vector<Ref<Renderer>> playerSkins;       // third-person body, hidden while aiming
    std::vector<Ref<Renderer>> skinsToShowOnAim;  // shown only while aiming
    Ref<GameObject> fpsHandsWithGun;              // optional
    Ref<GameObject> helpImage;                    // optional
    Ref<TwoBoneIKConstraint> leftHandIk;          // optional
    Ref<MultiAimConstraint> bodyAimIk;            // optional
    Ref<MultiAimConstraint> aimIk;                // optional
    Ref<VirtualCamera> virtualCamera;
    Ref<GameObject> cameraTarget;
    Ref<GameObject> lookAtTarget;
    float minVerticalAngle = -30;
    float maxVerticalAngle = 30;
    float minHorizontalAngle = -60;
    float maxHorizontalAngle = 60;
    float defaultFOV = 60;
    float targetFOV = 60;
    float dragSpeed = 4;
    Ref<Animator> animator;
    Ref<Rigidbody> rb;
    Ref<AudioSource> audioSource;
    float currentHorizontalAngle = 0;
    float currentVerticalAngle = 0;
    Vector2 touchStartPosition;
    Vector2 touchCurrentPosition;
    bool isTouching = false;
    bool destinationReached = false;
    Ref<TweenAnimation> fpsHandsAnim;
    Ref<Weapon> currentWeapon;
    std::vector<Ref<GameObject>> pistolInHand;  // per pistol index
    std::vector<Ref<Pistol>> pistol;            // indexed like the pistol catalogue
    std::vector<Ref<Sniper>> sniper;            // indexed like the sniper catalogue
    GunDataList gunData;                        // this character's family, same order
    Ref<Transform> shootOrigin;
    Ref<Transform> bulletSpawn;
    Prefab bulletTemplate;  // optional
    bool IsReloading = false;
    bool IsMoving = false;
    bool IsAiming = false;
    bool IsInCover = false;
    bool IsGotEnemy = false;
    LayerMask coverLayer;            // layers whose triggers are cover spots
    LayerMask layermaskForShooting;  // layers the aim ray ignores
    // Raised after every shot. Listeners keep the connection in a ScopedConnection (or
    // Behaviour::Track) so they are unsubscribed when they go. One per World, so connections
    // also end with their World.
    static Event<>& PlayerShot();
    float startingHorizontalAngle = 0;
    float startingVerticalAngle = 0;
    std::string coveringAnim;
    bool allowDrag = false;
    Vector2 dragDelta;
    Ref<Transform> aimTarget;  // optional
    Vector3 tempPosition;
    Quaternion tempRotation;
    bool shootPressed = false;

    // ---- called by the director ----
    void ActivateControl(bool val);
    void SetDestination(Transform& _destination, bool walkByDefault);
    void SetLookAt(const Vector3& newLookAt);
    void SetFollowRotation(const Quaternion& newFollowRotation);
    void SetShoulderOffset(const Vector3& newShoulderOffset);
    void SetVerticalData(float minY, float maxY);
    void SetHorizontalData(float minX, float maxX);
    void OnSliderValueChange(float aimSpeed);
    void EnableCameraSettings();
    void HideAllWeapons();

    // ---- the fire control ----
    void OnPointerDown();
    void OnPointerUp();
    void EquipWeapon(WeaponType weaponType);
    void SetGunDetail(int index);
    void HandleAutoReload();

    // ---- engine callbacks ----
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // The pool the visual bullets come from (created on the first frame); null before.
    BulletPool* bulletPool() const { return bulletPool_.get(); }

private:
    void HandleTouchDrag();
    void ResetDragLook();
    void ResetBodyForMovement();
    void FreezeBody();
    void HandleDestinationReached();
    void StartCoverSlide();
    void SpawnBulletTrail();
    // Ends the aim and fire routines and the cover slide (snapping it to its target). The
    // walk, help, move-to-next and reload routines go on.
    void StopFireControlRoutines();
    int EquippedIndex() const;  // CurrentPistol or CurrentSniper, clamped to the weapon list

    Routine IStartMovement();
    Routine SmoothMoveToCover(Vector3 targetPosition, Quaternion targetRotation);
    Routine MoveToNextPoint();
    Routine IStartHelp();
    Routine IShowHideHelpImage(bool val, float _time);
    Routine ToggleAimOn();
    Routine ShootAndDisableAim();
    Routine ReloadRoutine();
    Routine DeactivateBulletAfterTime(Ref<GameObject> bullet, float seconds);

    RoutineHandle movement_;
    RoutineHandle aimRoutine_;
    RoutineHandle fireRoutine_;
    RoutineHandle coverSlide_;
    Vector3 coverSlideTarget_;
    Quaternion coverSlideTargetRotation_;
    std::unique_ptr<BulletPool> bulletPool_;
};

}  // namespace fl
