# Project-wide compile settings, applied to every target through gw_target_defaults().
add_library(gw_defaults INTERFACE)
target_compile_options(gw_defaults INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(GW_WERROR)
  target_compile_options(gw_defaults INTERFACE -Werror)
endif()
if(GW_SANITIZE)
  target_compile_options(gw_defaults INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
  target_link_options(gw_defaults INTERFACE -fsanitize=address,undefined)
endif()

function(gw_target_defaults target)
  target_link_libraries(${target} PRIVATE gw_defaults)
endfunction()
