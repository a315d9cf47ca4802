/*
 * Holds the process's one Project, built on first use.
 */
#include "platform/Project.h"

namespace sq {

Project& Project::Get() {
    static Project project;
    return project;
}

}  // namespace sq
