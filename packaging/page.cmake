# The web's one package, the page calculatrice-<version>-web.html: one HTML file that holds the
# program (this tree's WASI module, which web/make-page.mjs asyncifies with Binaryen's wasm-opt),
# its terminal (xterm.js, which npm installs from web/package-lock.json) and the page's own
# script and style, made straight into the packages' folder with the tree's build: it is no
# installed tree, and CPack makes nothing of it. The tree's browser test opens it
# (CALCULATRICE_PAGE).

set(web_dir ${PROJECT_SOURCE_DIR}/web)
find_program(NPM_PROGRAM npm)
find_program(WASM_OPT_PROGRAM wasm-opt)
set(missing "")
if(NOT NODE_PROGRAM)
    list(APPEND missing "node: install the nodejs package")
endif()
if(NOT NPM_PROGRAM)
    # NodeSource's nodejs brings its own npm, which Debian's npm package refuses to go beside.
    list(APPEND missing "npm: install the npm package, where nodejs is Debian's own")
endif()
if(NOT WASM_OPT_PROGRAM)
    list(APPEND missing "wasm-opt: install the binaryen package")
endif()
if(missing)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "the web page needs what this system lacks:\n  ${missing}")
endif()

# npm ci installs exactly what the lock file names, checked against its hashes, in a folder of
# the tree's own; node_modules/.package-lock.json is the record that it finished. Nothing goes
# outside the tree: its cache and logs go in the tree too, but where npm_config_cache names a
# cache (the release's system's, which npm ci fills first and every tree then installs from
# offline: packaging/release-system.bash), which a --cache here would override; and npm does
# not ask the registry whether a newer npm is out.
set(npm_dir ${PROJECT_BINARY_DIR}/npm)
file(MAKE_DIRECTORY ${npm_dir})
set(npm_cache "")
if(NOT DEFINED ENV{npm_config_cache})
    set(npm_cache --cache ${npm_dir}/cache)
endif()
add_custom_command(OUTPUT ${npm_dir}/node_modules/.package-lock.json
    COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/package.json ${web_dir}/package-lock.json
        ${npm_dir}
    COMMAND ${NPM_PROGRAM} ci --ignore-scripts --no-audit --no-fund --no-update-notifier
        ${npm_cache}
    WORKING_DIRECTORY ${npm_dir}
    DEPENDS ${web_dir}/package.json ${web_dir}/package-lock.json
    COMMENT "Installing the page's terminal with npm ci"
    VERBATIM)

set(CALCULATRICE_PAGE ${CALCULATRICE_PACKAGES}/${PROJECT_NAME}-${PROJECT_VERSION}-web.html)
add_custom_command(OUTPUT ${CALCULATRICE_PAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CALCULATRICE_PACKAGES}
    COMMAND ${NODE_PROGRAM} ${web_dir}/make-page.mjs ${WASM_OPT_PROGRAM}
        $<TARGET_FILE:calculatrice> ${npm_dir}/node_modules ${PROJECT_VERSION} ${CALCULATRICE_PAGE}
    DEPENDS calculatrice ${npm_dir}/node_modules/.package-lock.json ${web_dir}/make-page.mjs
        ${web_dir}/page.html ${web_dir}/page.js ${web_dir}/page.css ${PROJECT_SOURCE_DIR}/LICENSE
        ${packaging_dir}/icon/calculatrice.svg
    COMMENT "Making the page ${CALCULATRICE_PAGE}"
    VERBATIM)
add_custom_target(page ALL DEPENDS ${CALCULATRICE_PAGE})
