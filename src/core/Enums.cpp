/*
 * Hand-written tables pair each enumerator's name with its number from Enums.h, and EnumName
 * searches whichever table it is given. Nothing ties the two together, so a changed enumerator
 * needs its entry edited here as well. Each table is built on the first call and lives until exit,
 * so the returned references stay valid.
 */
#include "core/Enums.h"

namespace sq {

const EnumNames& CollisionSideNames() {
    static const EnumNames names{{"UNKNOWN", 0}, {"LEFT", 1}, {"RIGHT", 2}, {"TOP", 3}, {"BOTTOM", 4}};
    return names;
}

const EnumNames& CollisionTypeNames() {
    static const EnumNames names{{"PLATFORM", 0},     {"BUTTON", 1},       {"COLLECTIBLE", 2}, {"DOOR", 3},
                                 {"LEVEL_PORTAL", 4}, {"CRYSTAL_DOOR", 5}, {"UNDEFINED", 6}};
    return names;
}

const EnumNames& PlatformTypeNames() {
    static const EnumNames names{{"HARD", 0}, {"NONSQUASH", 1}, {"SOFT", 2},    {"BREAKABLE", 3}, {"FLUID", 4},
                                 {"AIR", 5},  {"DEFORM", 6},    {"ONE_WAY", 7}, {"UNKNOWN", 8}};
    return names;
}

const EnumNames& ShapeNames() {
    static const EnumNames names{{"Normal", 0}, {"Long", 1}, {"Flat", 2}, {"UNDEFINED", 3}};
    return names;
}

const EnumNames& SquashTypeNames() {
    static const EnumNames names{{"Horizontal", 0}, {"Vertical", 1}};
    return names;
}

const EnumNames& MovementStateNames() {
    static const EnumNames names{{"NORMAL", 0}, {"DASHING", 1}, {"FROZEN", 2}};
    return names;
}

std::string EnumName(const EnumNames& names, int value) {
    // First match wins: with PlatformTypeNames, 7 gives "ONE_WAY", while 9 matches nothing and
    // comes back as "9".
    for (const auto& [name, number] : names)
        if (number == value) return name;
    return std::to_string(value);
}

}  // namespace sq
