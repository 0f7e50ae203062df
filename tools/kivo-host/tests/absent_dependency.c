/* A library the loader is never given the folder of. */
int KivoAbsentAnswer(void) { return 7; }
