// The title picture and the faces the build rendered (tools/render_pictures.cpp), as the binary
// resource rcc packed and compressed them into, taken into the program's read-only data as they
// are: the build compiles no source of their bytes. pictures.cpp registers them with QResource.
//
// PIGMORA_STORED_PICTURES_FILE is the .rcc file's path, set by the build.

#ifndef PIGMORA_STORED_PICTURES_FILE
#error "PIGMORA_STORED_PICTURES_FILE names the binary resource of the stored pictures"
#endif

asm(".section .rodata.pigmora_stored_pictures, \"a\", @progbits\n"
    ".balign 16\n"
    ".globl pigmora_stored_pictures\n"
    ".hidden pigmora_stored_pictures\n"
    ".type pigmora_stored_pictures, @object\n"
    "pigmora_stored_pictures:\n"
    ".incbin \"" PIGMORA_STORED_PICTURES_FILE "\"\n"
    ".size pigmora_stored_pictures, . - pigmora_stored_pictures\n"
    ".previous\n");
