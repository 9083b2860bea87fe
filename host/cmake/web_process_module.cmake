# The module WebKit loads into the web process (src/shell/gtk/web_process_extension.cpp)
# sits in the folder "web-process" beside each program that opens web views through the
# GTK shell, where the shell looks for it (web_process_dir in src/shell/gtk/gtk_app.cpp).

# Puts the module beside <program>. Every program that links qel_shell_gtk, directly
# or through another library, calls it; the test build.web_process_module holds each
# of them to it.
function(qel_add_web_process_module program)
    set_property(GLOBAL APPEND PROPERTY QEL_WEB_PROCESS_PROGRAMS ${program})
endfunction()

# Whether <target> links <library>, directly or through the libraries it links.
function(_qel_links target library out)
    get_property(known GLOBAL PROPERTY _QEL_LINKS_${library}_${target} SET)
    if(known)
        get_property(found GLOBAL PROPERTY _QEL_LINKS_${library}_${target})
        set(${out} ${found} PARENT_SCOPE)
        return()
    endif()
    set(found FALSE)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    foreach(entry IN LISTS libraries)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" entry "${entry}")
        if(entry STREQUAL library)
            set(found TRUE)
        elseif(TARGET ${entry})
            get_target_property(imported ${entry} IMPORTED)
            if(NOT imported)
                _qel_links(${entry} ${library} deeper)
                if(deeper)
                    set(found TRUE)
                endif()
            endif()
        endif()
        if(found)
            break()
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY _QEL_LINKS_${library}_${target} ${found})
    set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_qel_executables dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    set(found "")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            list(APPEND found ${target})
        endif()
    endforeach()
    foreach(subdir IN LISTS subdirs)
        _qel_executables(${subdir} more)
        list(APPEND found ${more})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Called once, after every program is defined, so that an output folder set after the
# request counts. One target copies the module beside every program that asked, one
# command after the other: programs that share a folder, however it is spelled, copy
# in turn and never race in a parallel build. Then the list the test checks: every
# program of the build that links the GTK shell.
function(qel_place_web_process_modules)
    get_property(asked GLOBAL PROPERTY QEL_WEB_PROCESS_PROGRAMS)
    list(REMOVE_DUPLICATES asked)
    set(copies "")
    foreach(program IN LISTS asked)
        list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:qel-web-process>
             $<TARGET_FILE_DIR:${program}>/web-process/$<TARGET_FILE_NAME:qel-web-process>)
    endforeach()
    if(asked)
        add_custom_target(qel-web-process-beside-programs ${copies} DEPENDS qel-web-process VERBATIM)
        foreach(program IN LISTS asked)
            add_dependencies(${program} qel-web-process-beside-programs)
        endforeach()
    endif()

    _qel_executables(${PROJECT_SOURCE_DIR} programs)
    set(listed "")
    foreach(program IN LISTS programs)
        _qel_links(${program} qel_shell_gtk links)
        get_target_property(excluded ${program} EXCLUDE_FROM_ALL)
        if(links AND NOT excluded)
            string(APPEND listed "  \"${program}=$<TARGET_FILE:${program}>\"\n")
        endif()
    endforeach()
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/web-process-programs-$<CONFIG>.cmake
         CONTENT "set(QEL_WEB_PROCESS_MODULE \"$<TARGET_FILE:qel-web-process>\")
set(QEL_WEB_PROCESS_ASKED \"${asked}\")
set(QEL_WEB_VIEW_PROGRAMS
${listed})
")
endfunction()
