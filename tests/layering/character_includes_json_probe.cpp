// Must not compile: only the engine layer reads JSON.
// expect: <nlohmann/json.hpp> is a third-party header
#include <nlohmann/json.hpp>
