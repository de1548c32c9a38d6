-- ardour7-lua session.lua WORK PLUGIN FRAMES: drives Ardour without a screen through one plug-in's life in a
-- session. WORK holds in.wav (stereo), key.wav (mono), both FRAMES long at 48 kHz, and settings.txt: lines
-- "first|TITLE|PLAIN", "later|TITLE|PLAIN" and "sidechain". Writes WORK/out/{first,later,reopened,keyed}.wav and
-- prints "latency STEP FRAMES" lines, then "SESSION-OK". A failed assert exits non-zero.
local work, name, frames = arg[1], arg[2], math.tointeger(arg[3])
local folder, rate, API = work .. "/session", 48000, ARDOUR.LuaAPI
local FLOAT_PRESET = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0" -- written by the driver script

local steps = { first = {}, later = {} }
local keyed = false
for line in io.lines(work .. "/settings.txt") do
  local step, title, plain = line:match("^(%a+)|([^|]+)|(.+)$")
  if step then table.insert(steps[step], { title = title, plain = tonumber(plain) })
  elseif line == "sidechain" then keyed = true end
end

-- The engine needs a moment to take up parameter changes and a new latency.
local function settle() sleep(0.4) end
local function close()
  collectgarbage(); collectgarbage(); close_session()
end
local function open() assert(load_session(folder, "s"), "cannot load the session") end
local function insert() return Session:route_by_name("main"):nth_plugin(0):to_insert() end

-- Ardour counts control inputs only; the index it wants is among those.
local function control_index(pi, title)
  local plugin, n = pi:plugin(0), 0
  for i = 0, plugin:parameter_count() - 1 do
    if plugin:parameter_is_control(i) then
      if plugin:parameter_label(i) == title then return n end
      n = n + 1
    end
  end
  error("no parameter " .. title)
end

local function apply(step)
  for _, s in ipairs(steps[step]) do
    assert(API.set_processor_param(insert(), control_index(insert(), s.title), s.plain), "refused: " .. s.title)
  end
  settle()
  print("latency", step, insert():signal_latency())
end

local function export(file)
  local e = Session:simple_export()
  e:set_name(file); e:set_folder(work .. "/out"); e:set_range(0, frames)
  assert(e:set_preset(FLOAT_PRESET), "no export preset")
  assert(e:check_outputs() and e:run_export(), "export failed: " .. file)
end

local function create()
  assert(create_session(folder, "s", rate), "cannot create a session")
  for _, t in ipairs { { "main", 2 }, { "key", 1 } } do
    Session:new_audio_track(t[2], t[2], nil, 1, t[1], ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
  end
  Session:save_state("", false, false, false)
end

-- Without a screen there is no import: the saved session names the files as its sources and whole-file regions.
local function add_sources()
  local f = assert(io.open(folder .. "/s.ardour")); local xml = f:read("a"); f:close()
  local length = frames * tonumber(xml:match('superclocks%-per%-second="(%d+)"')) // rate
  local sources, regions = {}, {}
  for _, w in ipairs { { "in", 2, 7000 }, { "key", 1, 7100 } } do
    local path, refs = work .. "/" .. w[1] .. ".wav", {}
    for c = 0, w[2] - 1 do
      local id = w[3] + 1 + c
      sources[#sources + 1] = ('<Source name="%s" origin="%s" type="audio" flags="" id="%d" channel="%d"/>')
        :format(path, path, id, c)
      refs[#refs + 1] = (' source-%d="%d" master-source-%d="%d"'):format(c, id, c, id)
    end
    regions[#regions + 1] = ('<Region name="%s" id="%d" type="audio" whole-file="1" start="a0" length="a%d@a0" channels="%d"%s/>')
      :format(w[1], w[3], length, w[2], table.concat(refs))
  end
  xml = xml:gsub("<Sources/>", function() return "<Sources>" .. table.concat(sources) .. "</Sources>" end)
           :gsub("<Regions/>", function() return "<Regions>" .. table.concat(regions) .. "</Regions>" end)
           :gsub('id%-counter="%d+"', 'id-counter="10000"')
  f = assert(io.open(folder .. "/s.ardour", "w")); f:write(xml); f:close()
end

local function first_session()
  for track, id in pairs { main = "7000", key = "7100" } do
    local r = ARDOUR.RegionFactory.clone_region(ARDOUR.RegionFactory.region_by_id(PBD.ID(id)), true, false)
    Session:route_by_name(track):to_track():playlist():add_region(r, Temporal.timepos_t(0), 1, false)
  end
  -- The key track feeds only the side chain.
  Session:route_by_name("key"):output():disconnect_all(nil)
  local proc = API.new_plugin(Session, name, ARDOUR.PluginType.VST3, "")
  assert(not proc:isnil(), "cannot load " .. name)
  assert(Session:route_by_name("main"):add_processor_by_index(proc, 0, nil, true) == 0, "cannot insert " .. name)
  apply("first"); export("first")
  -- No editor is open: a latency change must reach Ardour from processing alone.
  apply("later"); export("later")
  Session:save_state("", false, false, false)
end

local function reopened_session()
  local expected = {}
  for _, step in ipairs { "first", "later" } do
    for _, s in ipairs(steps[step]) do expected[s.title] = s.plain end
  end
  for title, plain in pairs(expected) do
    local v = API.get_processor_param(insert(), control_index(insert(), title))
    print("restored", title, v)
    assert(math.abs(v - plain) <= 1e-4 * math.max(1, math.abs(plain)), "lost on reopening: " .. title)
  end
  settle()
  print("latency", "reopened", insert():signal_latency())
  export("reopened")
  if keyed then
    local pi = insert()
    -- Without a screen Ardour makes no side-chain port by itself.
    assert(Session:route_by_name("main"):add_sidechain(pi), "cannot add a side chain")
    assert(pi:sidechain_input():audio(0):connect(Session:route_by_name("key"):output():audio(0):name()) == 0)
    settle()
    print("latency", "keyed", insert():signal_latency())
    export("keyed")
  end
end

create(); close(); add_sources()
open(); first_session(); close()
open(); reopened_session(); close()
print("SESSION-OK")
