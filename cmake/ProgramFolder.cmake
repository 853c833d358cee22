# Lays out build/bin as the program expects it. Never overwrites the database
# or the configuration file that a user already has there.
set(FB_SYS_ROOT /usr/lib/x86_64-linux-gnu/firebird/3.0 CACHE PATH "Installed Firebird 3 root")

file(MAKE_DIRECTORY ${BRANTEL_BIN_DIR}/Temps)
file(MAKE_DIRECTORY "${BRANTEL_BIN_DIR}/Шаблоны")
file(MAKE_DIRECTORY ${BRANTEL_BIN_DIR}/UpdateScripts/4)
file(MAKE_DIRECTORY ${BRANTEL_BIN_DIR}/UpdateScripts/6)
if(NOT EXISTS ${BRANTEL_BIN_DIR}/Kvelar.cfg)
  file(WRITE ${BRANTEL_BIN_DIR}/Kvelar.cfg "")
endif()
# The configuration may hold DbPassword: readable by its owner only.
file(CHMOD ${BRANTEL_BIN_DIR}/Kvelar.cfg PERMISSIONS OWNER_READ OWNER_WRITE)
configure_file(${CMAKE_SOURCE_DIR}/db/UpdateScripts/4/1.sql ${BRANTEL_BIN_DIR}/UpdateScripts/4/1.sql COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/db/UpdateScripts/6/1.sql ${BRANTEL_BIN_DIR}/UpdateScripts/6/1.sql COPYONLY)

# Private engine root: SuperClassic so that several processes share a file,
# real copies of the message file, the character-set module and the engine,
# and a plugins.conf that loads this very engine (the client library would
# otherwise take the system's from the folder compiled into it).
file(MAKE_DIRECTORY ${BRANTEL_FB_ROOT}/intl ${BRANTEL_FB_ROOT}/plugins)
configure_file(${CMAKE_SOURCE_DIR}/db/firebird/firebird.conf ${BRANTEL_FB_ROOT}/firebird.conf COPYONLY)
configure_file(${FB_SYS_ROOT}/firebird.msg ${BRANTEL_FB_ROOT}/firebird.msg COPYONLY)
configure_file(${FB_SYS_ROOT}/intl/libfbintl.so ${BRANTEL_FB_ROOT}/intl/libfbintl.so COPYONLY)
configure_file(${FB_SYS_ROOT}/intl/fbintl.conf ${BRANTEL_FB_ROOT}/intl/fbintl.conf COPYONLY)
configure_file(${FB_SYS_ROOT}/plugins/libEngine12.so ${BRANTEL_FB_ROOT}/plugins/libEngine12.so COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/db/firebird/plugins.conf ${BRANTEL_FB_ROOT}/plugins.conf COPYONLY)

# The report and document templates, brought up to date on every build
# without touching one a user changed.
add_custom_target(brantel_templates ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/templates "-DDST=${BRANTEL_BIN_DIR}/Шаблоны"
          -P ${CMAKE_SOURCE_DIR}/cmake/InstallTemplates.cmake
  COMMENT "Templates in the program folder"
  VERBATIM)
