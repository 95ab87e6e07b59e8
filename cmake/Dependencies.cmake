# Every library comes from a Debian package (scripts/install-deps).
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(OpenAL REQUIRED)
find_package(SDL2 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(PkgConfig REQUIRED)

# Debian's Bullet config has no imported targets; pkg-config has the flags.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(scoop::bullet INTERFACE IMPORTED)
target_link_libraries(scoop::bullet INTERFACE PkgConfig::BULLET)

# Recast/Detour ship neither a CMake config nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(scoop::recast INTERFACE IMPORTED)
target_include_directories(scoop::recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(scoop::recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

pkg_check_modules(EPOXY IMPORTED_TARGET epoxy)
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb)
