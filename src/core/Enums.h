#pragma once
// The collision and shape vocabulary every gameplay folder shares. The
// values are stored as 32-bit integers and compared and indexed by number
// (levels, saves and tables use them), so they never change.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sq {

// Side of the moving body on which a contact lies: a blob moving right into
// a wall reports RIGHT, one falling onto a floor BOTTOM.
enum class COLLISIONSIDE : int32_t { UNKNOWN = 0, LEFT = 1, RIGHT = 2, TOP = 3, BOTTOM = 4 };

// What a contact target is (ICollision::GetCollisionType).
enum class COLLISIONTYPE : int32_t {
    PLATFORM = 0,
    BUTTON = 1,
    COLLECTIBLE = 2,
    DOOR = 3,
    LEVEL_PORTAL = 4,
    CRYSTAL_DOOR = 5,
    UNDEFINED = 6,
};

// Kind of a platform; the collision dispatch picks its reaction by it.
enum class PlatformType : int32_t {
    HARD = 0,
    NONSQUASH = 1,
    SOFT = 2,
    BREAKABLE = 3,
    FLUID = 4,
    AIR = 5,
    DEFORM = 6,
    ONE_WAY = 7,
    UNKNOWN = 8,
};

// The blob's squash shape: round, stretched tall, flattened.
enum class SHAPE : int32_t { Normal = 0, Long = 1, Flat = 2, UNDEFINED = 3 };

enum class SquashType : int32_t { Horizontal = 0, Vertical = 1 };

enum class MOVEMENTSTATE : int32_t { NORMAL = 0, DASHING = 1, FROZEN = 2 };

using EnumNames = std::vector<std::pair<std::string, int>>;

// Value names for designer fields (levels may write "ONE_WAY" instead of 7).
const EnumNames& CollisionSideNames();
const EnumNames& CollisionTypeNames();
const EnumNames& PlatformTypeNames();
const EnumNames& ShapeNames();
const EnumNames& SquashTypeNames();
const EnumNames& MovementStateNames();

// "ONE_WAY" for PlatformType::ONE_WAY; the number as text for values outside the table.
std::string EnumName(const EnumNames& names, int value);

}  // namespace sq
