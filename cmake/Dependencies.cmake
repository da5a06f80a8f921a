# Third-party libraries from Debian's packages; their headers are system includes so our
# warnings stay about our own code.
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)

# Debian's BulletConfig.cmake is broken (relative include dir, missing library): use CMake's module.
find_package(Bullet REQUIRED)
add_library(fl_bullet INTERFACE)
target_include_directories(fl_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(fl_bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ships neither pkg-config nor a CMake config.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(fl_recast INTERFACE)
target_include_directories(fl_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(fl_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

if(FIELDLINE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(FIELDLINE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
