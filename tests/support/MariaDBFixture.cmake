# Private MariaDB on loopback, shared by every test that declares FIXTURES mariadb.
# mariadb_start lays out a Windows workstation's server under SMK_TEST_MARIADB_DRIVE_ROOT
# ("C:\Program Files\MariaDB 10.4" with data/my.ini and bin/mysql.exe) on a fresh datadir.
# SMK_TEST_MARIADB_DIR/app.cnf holds the application account's client settings and
# SMK_TEST_MARIADB_DIR/root.cnf root's (use them with --defaults-extra-file).

set(SMK_TEST_MARIADB_PORT 13306 CACHE STRING "Loopback port of the test MariaDB server")

set(SMK_TEST_MARIADB_DIR ${CMAKE_BINARY_DIR}/test-mariadb)
set(SMK_TEST_MARIADB_DRIVE_ROOT ${SMK_TEST_MARIADB_DIR}/drives)
# What a test of the fixture finds in its environment (smk_add_test adds it).
set(SMK_FIXTURE_ENV_mariadb
  SMK_TEST_MARIADB_DRIVE_ROOT=${SMK_TEST_MARIADB_DRIVE_ROOT} SMK_TEST_MARIADB_DIR=${SMK_TEST_MARIADB_DIR}
  SMK_TEST_MARIADB_PORT=${SMK_TEST_MARIADB_PORT})

add_test(NAME mariadb_start
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/mariadb/mariadb-server.sh start
          ${SMK_TEST_MARIADB_DIR} ${SMK_TEST_MARIADB_PORT})
add_test(NAME mariadb_stop
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/mariadb/mariadb-server.sh stop
          ${SMK_TEST_MARIADB_DIR} ${SMK_TEST_MARIADB_PORT})
set_tests_properties(mariadb_start PROPERTIES FIXTURES_SETUP mariadb TIMEOUT 120)
set_tests_properties(mariadb_stop PROPERTIES FIXTURES_CLEANUP mariadb TIMEOUT 120)

# A second server that the service tests start and stop themselves: laid out, started once to
# check it, and left stopped.
set(SMK_TEST_MARIADB_SERVICE_PORT 13307 CACHE STRING "Loopback port of the service-test MariaDB")
set(SMK_TEST_MARIADB_SERVICE_DIR ${CMAKE_BINARY_DIR}/test-mariadb-service)
set(SMK_FIXTURE_ENV_mariadb_service
  SMK_TEST_MARIADB_SERVICE_DRIVE_ROOT=${SMK_TEST_MARIADB_SERVICE_DIR}/drives)
add_test(NAME mariadb_service_prepare
  COMMAND bash -c "bash \"$0\" start \"$1\" \"$2\" && bash \"$0\" stop \"$1\" \"$2\""
          ${PROJECT_SOURCE_DIR}/scripts/mariadb/mariadb-server.sh
          ${SMK_TEST_MARIADB_SERVICE_DIR} ${SMK_TEST_MARIADB_SERVICE_PORT})
add_test(NAME mariadb_service_cleanup
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/mariadb/mariadb-server.sh stop
          ${SMK_TEST_MARIADB_SERVICE_DIR} ${SMK_TEST_MARIADB_SERVICE_PORT})
set_tests_properties(mariadb_service_prepare PROPERTIES FIXTURES_SETUP mariadb_service TIMEOUT 120)
set_tests_properties(mariadb_service_cleanup PROPERTIES FIXTURES_CLEANUP mariadb_service TIMEOUT 120)

# Two servers being installed at once trip over each other.
set_tests_properties(mariadb_start mariadb_service_prepare PROPERTIES RESOURCE_LOCK mariadb_install)
