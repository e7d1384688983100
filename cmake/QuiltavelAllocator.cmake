# The programs build and drop millions of small records (runs, property sets,
# XML nodes, blocks); mimalloc serves them in a fraction of the time glibc's
# malloc takes, and frees from another thread cheaply. Linked ahead of libc it
# replaces malloc and operator new for the whole process, so it is linked even
# though no code names it. Sanitized builds keep the sanitizers' allocator.
set(QUILTAVEL_USE_MIMALLOC OFF)
if(QUILTAVEL_MIMALLOC AND NOT QUILTAVEL_SANITIZE)
  find_package(mimalloc 2.0 CONFIG REQUIRED)
  set(QUILTAVEL_USE_MIMALLOC ON)
  set(CMAKE_LINK_LIBRARY_USING_quiltavel_always
      "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
  set(CMAKE_LINK_LIBRARY_USING_quiltavel_always_SUPPORTED TRUE)
endif()

# Runs the program `target` on the chosen allocator, with its options.
function(quiltavel_use_allocator target)
  if(QUILTAVEL_USE_MIMALLOC)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/mimalloc_options.cpp)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:quiltavel_always,mimalloc>")
  endif()
endfunction()
