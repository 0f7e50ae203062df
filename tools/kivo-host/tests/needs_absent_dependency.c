/* A library of the right format that the loader refuses all the same: the
   library it needs is in a folder the loader does not search. */
int KivoAbsentAnswer(void);

int KivoFixtureAnswer(void) { return KivoAbsentAnswer(); }
