# From VANTREL_HOMEPAGE_URL: VANTREL_HOMEPAGE, the address the releases name (empty unless it is a
# real one: an address of a domain reserved for examples names nobody's project), and
# VANTREL_APP_ID with VANTREL_DEVELOPER_ID, the reverse-DNS ids of the desktop entry and the
# metainfo, made from that address as AppStream asks (a project on GitHub, GitLab or Codeberg
# under io.github.<owner>.<project>, io.gitlab..., page.codeberg...; any other under its reversed
# domain). Without a real address the ids stay under example.org, the domain reserved for
# examples, so they claim nobody's.
set(VANTREL_HOMEPAGE "")
set(VANTREL_APP_ID org.example.vantrel)
string(TOLOWER "${VANTREL_HOMEPAGE_URL}" url)
if(url MATCHES "^https?://([a-z0-9.-]+)(:[0-9]+)?(/[^?#]*)?$")
  set(host ${CMAKE_MATCH_1})
  set(path "${CMAKE_MATCH_3}")
  string(REGEX REPLACE "^www\\." "" host "${host}")
  if(host MATCHES "(^|\\.)(example\\.(org|com|net)|example|invalid|test|localhost)$")
    message(STATUS "VANTREL_HOMEPAGE_URL ${VANTREL_HOMEPAGE_URL} is an example: the releases name no homepage")
  else()
    set(VANTREL_HOMEPAGE "${VANTREL_HOMEPAGE_URL}")
    string(REGEX MATCHALL "[^/]+" parts "${path}")
    list(LENGTH parts depth)
    if(host MATCHES "^(github\\.com|gitlab\\.com|codeberg\\.org)$" AND depth GREATER_EQUAL 2)
      set(forges "github.com=io.github" "gitlab.com=io.gitlab" "codeberg.org=page.codeberg")
      list(FILTER forges INCLUDE REGEX "^${host}=")
      string(REGEX REPLACE "^.*=" "" id "${forges}")
      list(GET parts 0 owner)
      list(GET parts 1 project)
      string(REGEX REPLACE "\\.git$" "" project "${project}")
      set(id "${id}.${owner}.${project}")
    elseif(host MATCHES "^([a-z0-9-]+)\\.github\\.io$")
      set(id "io.github.${CMAKE_MATCH_1}.vantrel")
    else()
      string(REPLACE "." ";" labels "${host}")
      list(REVERSE labels)
      list(JOIN labels "." id)
      string(APPEND id ".vantrel")
    endif()
    # AppStream's ids: no hyphen, no part that starts with a digit.
    string(REPLACE "-" "_" id "${id}")
    string(REGEX REPLACE "(^|\\.)([0-9])" "\\1_\\2" id "${id}")
    set(VANTREL_APP_ID "${id}")
  endif()
elseif(NOT VANTREL_HOMEPAGE_URL STREQUAL "")
  message(FATAL_ERROR "VANTREL_HOMEPAGE_URL should be an http(s) address, not: ${VANTREL_HOMEPAGE_URL}")
endif()
string(REGEX REPLACE "\\.[^.]+$" "" VANTREL_DEVELOPER_ID "${VANTREL_APP_ID}")
# For the release scripts, which read them from the cache.
set(VANTREL_RELEASE_HOMEPAGE "${VANTREL_HOMEPAGE}" CACHE INTERNAL "")
set(VANTREL_RELEASE_APP_ID "${VANTREL_APP_ID}" CACHE INTERNAL "")
