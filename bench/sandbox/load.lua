-- wrk script: a mix of reward confirmations (each with its own transaction id), account reads
-- and content requests (configuration, catalogue list) from logged-in players.
-- The players' tokens and signatures come from users.lua, written by load.sh.
local users = dofile(os.getenv("SANDBOX_LOAD_USERS"))
local threads = {}

function setup(thread)
  thread:set("id", #threads)
  table.insert(threads, thread)
end

function init(args)
  counter = 0
  answered = 0
  failed = 0
  rewards = 0
end

local function signed(user)
  return {
    ["ts"] = "2147483647",
    ["nc"] = user.nc,
    ["sg"] = user.sg,
    ["Authorization"] = "Bearer " .. user.token,
  }
end

function request()
  counter = counter + 1
  local user = users[(counter + id) % #users + 1]
  local kind = counter % 4
  if kind == 0 or kind == 1 then
    local headers = signed(user)
    headers["Content-Type"] = "application/x-www-form-urlencoded"
    local body = "ecpm=100&transId=load-" .. id .. "-" .. counter .. "&adSlotId=load&adType=PassLevel"
    return wrk.format("POST", "/ecpm/reward/multiple/v2?" .. user.query, headers, body)
  elseif kind == 2 then
    return wrk.format("GET", "/accountV2/info?" .. user.query, signed(user))
  elseif counter % 8 == 3 then
    return wrk.format("GET", "/tuse/res/zh/game.json?t=")
  else
    return wrk.format("GET", "/zorpapi/businessPackage/open/list?platform=android&projectId="
                      .. users.projectId .. "&timestamp=&")
  end
end

function response(status, headers, body)
  if status == 200 and (body:find('"code":6000', 1, true) or body:find('"state"', 1, true)) then
    answered = answered + 1
    if body:find('"amount":5', 1, true) then
      rewards = rewards + 1
    end
  else
    failed = failed + 1
  end
end

function done(summary, latency, requests)
  local ok, bad, credited = 0, 0, 0
  for _, t in ipairs(threads) do
    ok = ok + t:get("answered")
    bad = bad + t:get("failed")
    credited = credited + t:get("rewards")
  end
  io.write(string.format("answered with success: %d, failed answers: %d, rewards credited: %d\n",
                         ok, bad, credited))
  local e = summary.errors
  io.write(string.format("socket errors: connect %d, read %d, write %d, timeout %d; non-2xx %d\n",
                         e.connect, e.read, e.write, e.timeout, e.status))
  io.write(string.format("requests per second: %.0f\n", summary.requests / (summary.duration / 1e6)))
end
