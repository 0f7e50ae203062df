/* A library that loads but is no plug-in: it exports a function, not
   KIVOPluginMain (mingw exports every function of a DLL that marks none). */
int KivoFixtureAnswer(void) { return 42; }
