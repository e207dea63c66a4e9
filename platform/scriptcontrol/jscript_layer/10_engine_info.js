// The JScript globals that name the engine: scripts test them to choose
// code paths, so they answer as the release our users' scripts target.

layer.defineGlobal('ScriptEngine', function ScriptEngine() { return 'JScript'; });
layer.defineGlobal('ScriptEngineMajorVersion', function ScriptEngineMajorVersion() { return 5; });
layer.defineGlobal('ScriptEngineMinorVersion', function ScriptEngineMinorVersion() { return 8; });
layer.defineGlobal('ScriptEngineBuildVersion', function ScriptEngineBuildVersion() { return 16384; });
layer.defineGlobal('CollectGarbage', function CollectGarbage() { native.collectGarbage(); });
