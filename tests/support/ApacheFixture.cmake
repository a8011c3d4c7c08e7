# Private Apache with mod_ssl on loopback, shared by every test that declares FIXTURES apache.
# Port SMK_TEST_HTTPS_PORT serves the test documents with a certificate from the test CA
# (SMK_TEST_CA_FILE, made afresh by apache_start); the next port serves the same documents with a
# certificate from a CA that nothing trusts. Both also serve the Subversion repository
# SMK_TEST_SVN_ROOT (made afresh by apache_start in SMK_TEST_SVN_REPOSITORY), and
# SMK_TEST_SVN_SLOW_ROOT serves it at 256 KiB/s. The workstations' accounts, "koamurakai"/"qt318m"
# and "koakanji" with the password `a "b" c 漢字`, read everything and write only below
# "setInfo", as the product's server allows; the administrator "koaadmin", whose password is in
# the file SMK_TEST_SVN_ADMIN_PASSWORD_FILE, writes everywhere. The pre-commit hook
# rejects the next commit while the file SMK_TEST_SVN_REJECT_FLAG exists (as many as the number in
# it says) and deletes the file; while SMK_TEST_SVN_HOLD_FLAG exists, it deletes it, creates
# SMK_TEST_SVN_HELD_MARKER and keeps the next commit waiting until that file is removed.

set(SMK_TEST_HTTPS_PORT 18443 CACHE STRING
  "Loopback HTTPS port of the test Apache; the port after it is used too")
math(EXPR _smk_bad_https_port "${SMK_TEST_HTTPS_PORT} + 1")

set(SMK_TEST_APACHE_DIR ${CMAKE_BINARY_DIR}/test-apache)
set(SMK_TEST_HTTPS_BASE https://localhost:${SMK_TEST_HTTPS_PORT})
set(SMK_TEST_HTTPS_BAD_BASE https://localhost:${_smk_bad_https_port})
set(SMK_TEST_CA_FILE ${SMK_TEST_APACHE_DIR}/ca.pem)
set(SMK_TEST_SVN_ROOT ${SMK_TEST_HTTPS_BASE}/repos/smk/)
set(SMK_TEST_SVN_BAD_ROOT ${SMK_TEST_HTTPS_BAD_BASE}/repos/smk/)
set(SMK_TEST_SVN_REPOSITORY ${SMK_TEST_APACHE_DIR}/svn/smk)
set(SMK_TEST_SVN_ADMIN_PASSWORD_FILE ${SMK_TEST_APACHE_DIR}/svn/admin-password)
set(SMK_TEST_SVN_SLOW_ROOT ${SMK_TEST_HTTPS_BASE}/slow/smk/)
set(SMK_TEST_SVN_REJECT_FLAG ${SMK_TEST_APACHE_DIR}/svn/hook/reject-next-commit)
set(SMK_TEST_SVN_HOLD_FLAG ${SMK_TEST_APACHE_DIR}/svn/hook/hold-next-commit)
set(SMK_TEST_SVN_HELD_MARKER ${SMK_TEST_APACHE_DIR}/svn/hook/commit-held)
# What a test of the fixture finds in its environment (smk_add_test adds it).
set(SMK_FIXTURE_ENV_apache
  SMK_TEST_HTTPS_BASE=${SMK_TEST_HTTPS_BASE} SMK_TEST_HTTPS_BAD_BASE=${SMK_TEST_HTTPS_BAD_BASE}
  SMK_TEST_CA_FILE=${SMK_TEST_CA_FILE} SMK_TEST_SVN_ROOT=${SMK_TEST_SVN_ROOT}
  SMK_TEST_SVN_BAD_ROOT=${SMK_TEST_SVN_BAD_ROOT} SMK_TEST_SVN_SLOW_ROOT=${SMK_TEST_SVN_SLOW_ROOT}
  SMK_TEST_SVN_REPOSITORY=${SMK_TEST_SVN_REPOSITORY}
  SMK_TEST_SVN_ADMIN_PASSWORD_FILE=${SMK_TEST_SVN_ADMIN_PASSWORD_FILE}
  SMK_TEST_SVN_REJECT_FLAG=${SMK_TEST_SVN_REJECT_FLAG} SMK_TEST_SVN_HOLD_FLAG=${SMK_TEST_SVN_HOLD_FLAG}
  SMK_TEST_SVN_HELD_MARKER=${SMK_TEST_SVN_HELD_MARKER})

add_test(NAME apache_start
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/apache/apache-fixture.sh start
          ${SMK_TEST_APACHE_DIR} ${SMK_TEST_HTTPS_PORT})
add_test(NAME apache_stop
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/apache/apache-fixture.sh stop
          ${SMK_TEST_APACHE_DIR} ${SMK_TEST_HTTPS_PORT})
set_tests_properties(apache_start PROPERTIES FIXTURES_SETUP apache TIMEOUT 60)
set_tests_properties(apache_stop PROPERTIES FIXTURES_CLEANUP apache TIMEOUT 60)
