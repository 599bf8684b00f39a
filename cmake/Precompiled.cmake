# The sanitizer builds (the fuzz targets, the race tests) compile every
# library a second and a third time, and most of a library source's compile
# time is the standard library and SFML headers it includes, read again for
# each source. With CORVESSA_PCH, each library reads them once, from a
# precompiled header. The usual build does without: there, objects stay
# shareable through ccache between checkouts (a precompiled header names its
# build folder), and every source must name the headers it uses, which a
# header included by force would hide.
option(CORVESSA_PCH "Compile the libraries with a precompiled header of the standard and SFML headers" OFF)

set(CORVESSA_PCH_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
    <functional> <map> <memory> <mutex> <optional> <string> <string_view> <unordered_map>
    <utility> <vector> <SFML/Graphics.hpp> <SFML/Window/Event.hpp>)

function(corvessa_use_pch target)
    if(CORVESSA_PCH)
        target_precompile_headers(${target} PRIVATE ${CORVESSA_PCH_HEADERS})
        # With the header precompiled, GCC 12 inlines std::string's copies
        # differently and reports bounds it cannot know as broken ("forming
        # offset 32 is out of the bounds [0, 32]", "writing 18 bytes into a
        # region of size 16", "reading 70 bytes from a region of size 16");
        # builds without the header keep the warnings.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
        endif()
    endif()
endfunction()
