# Writes the module-definition file OUTPUT for the public functions among OBJECTS: exports.map's twin for Windows.
execute_process(COMMAND ${NM} --defined-only --extern-only ${OBJECTS} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)

# UNDERSCORE is what the compiler puts in front of every symbol: "_" for 32 bits, nothing for 64.
string(REGEX MATCHALL " T ${UNDERSCORE}_Z[0-9]+(MPI_V2|MPI_QRX|PanoTest|SimaticManager|GSD)_[A-Za-z0-9_]+" decorated "${symbols}")
list(TRANSFORM decorated REPLACE " T ${UNDERSCORE}(.+)" "  \\1\n")

# The C functions keep it in their exported names. The import library follows, so hosts call the plain name.
string(REGEX MATCHALL " T ${UNDERSCORE}(MPI_A|MPI6)_[A-Za-z0-9_]+" flat "${symbols}")
list(TRANSFORM flat REPLACE " T ${UNDERSCORE}(.+)" "  \\1 == ${UNDERSCORE}\\1\n")

file(WRITE ${OUTPUT} "EXPORTS\n" ${decorated} ${flat})
