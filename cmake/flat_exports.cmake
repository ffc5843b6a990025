# Writes the module-definition file OUTPUT, which gives each C function of OBJECTS its leading underscore back: MinGW
# would drop it from the exported name. The import library follows, so that hosts call the plain name.
execute_process(COMMAND ${NM} --defined-only --extern-only ${OBJECTS} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL " T _(MPI_A|MPI6)_[A-Za-z0-9_]+" exports "${symbols}")
list(TRANSFORM exports REPLACE " T _(.+)" "  \\1 == _\\1\n")
file(WRITE ${OUTPUT} "EXPORTS\n" ${exports})
