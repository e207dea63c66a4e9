// The JScript globals that name the engine: scripts test them to choose
// code paths, so they answer as the release our users' scripts target.

var version = native.engineVersion();
layer.defineGlobal('ScriptEngine', function ScriptEngine() { return 'JScript'; });
layer.defineGlobal('ScriptEngineMajorVersion', function ScriptEngineMajorVersion() { return version[0]; });
layer.defineGlobal('ScriptEngineMinorVersion', function ScriptEngineMinorVersion() { return version[1]; });
layer.defineGlobal('ScriptEngineBuildVersion', function ScriptEngineBuildVersion() { return version[2]; });
layer.defineGlobal('CollectGarbage', function CollectGarbage() { native.collectGarbage(); });
