// Scripting.Dictionary from JScript through new ActiveXObject: members in
// any case, keys in the order added, numbers as one key, errors with the
// run-time number in the low word of e.number.
function echo() { Host.Echo(Array.prototype.join.call(arguments, ' ')); }
// Keys and Items come as a Variant array: a JScript array today, or one to
// take apart with VBArray where the engine keeps them Variant arrays.
function list(value) { return value instanceof Array ? value : new VBArray(value).toArray(); }
function code(e) { return (e.number & 0xFFFF) + ' ' + e.description; }

var d = new ActiveXObject('Scripting.Dictionary');
d.Add('b', 2); d.add('a', 1); d.ADD(3, 'three');
echo(d.Count(), d.Item('a'), d.item('b'), d.Item(3)); // expect: 3 1 2 three
echo(d.Exists('a'), d.Exists('A'), d.Exists(3.0), d.Exists('3')); // expect: true false true false
echo(list(d.Keys()).join(','), list(d.Items()).join(',')); // expect: b,a,3 2,1,three
d.Remove('b');
echo(list(d.Keys()).join(','), d.Count()); // expect: a,3 2
echo(typeof d.Item('missing'), d.Count(), d.Exists('missing')); // expect: undefined 3 true
d.RemoveAll();
echo(d.Count(), list(d.Keys()).length); // expect: 0 0
try { d.Add('k', 1); d.Add('k', 2); } catch (e) { echo(code(e)); } // expect: 457 This key is already associated with an element of this collection
try { d.Remove('none'); } catch (e) { echo(code(e)); } // expect: 32811 Element not found
try { d.CompareMode = 1; echo('assigned'); } catch (e) { echo(code(e)); } // expect: 5 Invalid procedure call or argument
try { d.NoSuchMember(); } catch (e) { echo(e.number & 0xFFFF); } // expect: 438
var t = new ActiveXObject('Scripting.Dictionary');
t.CompareMode = 1;
t.Add('Key', 'v');
echo(t.CompareMode(), t.Exists('KEY'), t.Item('key'), t.HashVal('Key') == t.HashVal('kEY')); // expect: 1 true v true
// Thousands of keys, half of them removed again, in order.
var many = new ActiveXObject('Scripting.Dictionary');
for (var i = 1; i <= 2000; i++) many.Add('k' + i, i);
for (var i = 1; i <= 2000; i += 2) many.Remove('k' + i);
echo(many.Count(), many.Item('k2000'), list(many.Keys())[0]); // expect: 1000 2000 k2
// An object as a key is itself, not its text.
var o = new ActiveXObject('Scripting.Dictionary');
o.Add(d, 'the first');
echo(o.Exists(d), o.Exists(t), o.Item(d)); // expect: true false the first
try { new ActiveXObject('Scripting.NoSuchClass'); } catch (e) { echo(e.number & 0xFFFF, e.description); } // expect: 429 Automation server can't create object
d.Remove('nothing there'); // expect error: 32811
