# The version information Windows shows in a program's properties, from
# project() and the description given; elsewhere nothing.
function(add_version_resource program program_description)
    if(WIN32)
        configure_file(${PROJECT_SOURCE_DIR}/packaging/version.rc.in ${program}.rc @ONLY)
        target_sources(${program} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${program}.rc)
    endif()
endfunction()
