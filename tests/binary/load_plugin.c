/* Loads each plug-in named on the command line the way any process can: a
 * program that links nothing of the project, with no library path set, asks
 * the loader for the file and finds KIVOPluginMain. The entry is then called
 * with a resolver that knows no names, as a host with no services would call
 * it; the plug-in has to return normally. */
#include <dlfcn.h>
#include <stdio.h>

typedef void* (*Resolver)(const char* name);
typedef void (*PluginMain)(Resolver resolver);

static void* KnowsNoNames(const char* name) {
    (void)name;
    return NULL;
}

static int Load(const char* path) {
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
        return 0;
    }
    PluginMain main = (PluginMain)dlsym(library, "KIVOPluginMain");
    if (main == NULL) {
        fprintf(stderr, "%s has no KIVOPluginMain\n", path);
        dlclose(library);
        return 0;
    }
    main(KnowsNoNames);
    printf("loaded %s and ran its KIVOPluginMain\n", path);
    dlclose(library);
    return 1;
}

int main(int argc, char** argv) {
    int loaded = 0;
    for (int i = 1; i < argc; ++i) loaded += Load(argv[i]);
    return argc > 1 && loaded == argc - 1 ? 0 : 1;
}
