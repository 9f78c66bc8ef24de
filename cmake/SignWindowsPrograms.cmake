# Run by `cmake --install` (and so by `cpack`) once the Windows programs are
# installed: signs them with the vendor's code-signing certificate when the
# environment names one, so that Windows shows Tolbrena as their publisher
# instead of an unknown one. Without it the programs stay exactly as built.
#
# The environment, read only here and only while installing:
#   VELQUARIN_SIGNING_CERTIFICATE    the certificate file (PEM or DER; the
#                                    chain up to the authority, leaf first)
#   VELQUARIN_SIGNING_KEY            its private key's file (PEM or DER)
#   VELQUARIN_SIGNING_PASSWORD_FILE  a file holding the key's password, when
#                                    the key is encrypted
#   VELQUARIN_SIGNING_TIMESTAMP_URL  an RFC 3161 time-stamping service, so
#                                    that the signature outlives the
#                                    certificate
# The key and its password go to osslsigncode as file names, never on a
# command line or into a log; nothing of them is kept.
#
# Set by the install rule: VELQUARIN_SIGNED_PROGRAMS (the programs' file
# names in the install folder), VELQUARIN_SIGNED_DESCRIPTION and
# VELQUARIN_SIGNED_URL (what Windows' prompts show of the program).

set(certificate "$ENV{VELQUARIN_SIGNING_CERTIFICATE}")
set(key "$ENV{VELQUARIN_SIGNING_KEY}")
set(password_file "$ENV{VELQUARIN_SIGNING_PASSWORD_FILE}")
set(timestamp_url "$ENV{VELQUARIN_SIGNING_TIMESTAMP_URL}")

if(certificate STREQUAL "" AND key STREQUAL "")
    return()
endif()
if(certificate STREQUAL "" OR key STREQUAL "")
    message(FATAL_ERROR "Signing needs both VELQUARIN_SIGNING_CERTIFICATE and VELQUARIN_SIGNING_KEY")
endif()
foreach(file IN ITEMS "${certificate}" "${key}" "${password_file}")
    if(NOT file STREQUAL "" AND NOT EXISTS "${file}")
        message(FATAL_ERROR "There is no ${file} to sign with")
    endif()
endforeach()
find_program(VELQUARIN_OSSLSIGNCODE osslsigncode)
if(NOT VELQUARIN_OSSLSIGNCODE)
    message(FATAL_ERROR "Signing needs osslsigncode (Debian package osslsigncode)")
endif()

set(options -h sha256 -n "${VELQUARIN_SIGNED_DESCRIPTION}" -i "${VELQUARIN_SIGNED_URL}"
    -certs "${certificate}" -key "${key}")
if(NOT password_file STREQUAL "")
    list(APPEND options -readpass "${password_file}")
endif()
if(NOT timestamp_url STREQUAL "")
    list(APPEND options -ts "${timestamp_url}")
endif()

foreach(program IN LISTS VELQUARIN_SIGNED_PROGRAMS)
    set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${program}")
    message(STATUS "Signing: ${path}")
    file(REMOVE "${path}.signed")
    execute_process(COMMAND "${VELQUARIN_OSSLSIGNCODE}" sign ${options} -in "${path}" -out "${path}.signed"
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        file(REMOVE "${path}.signed")
        message(FATAL_ERROR "osslsigncode could not sign ${program}:\n${output}")
    endif()
    file(RENAME "${path}.signed" "${path}")
    file(CHMOD "${path}" PERMISSIONS
        OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
