// Prints COUNT (default 1) different TCP ports that nothing listens on at
// 127.0.0.1, one a line, for servers started a while later (the
// Authentication emulator takes seconds to listen). They are taken below the
// range that the kernel hands out for port 0 and for outgoing connections,
// so that the many servers and clients of a test run cannot take one in the
// meantime. Where that range leaves no room below it, the kernel's own
// choices are printed.
//
//   node scripts/free-port.js [COUNT]
"use strict";
const fs = require("fs");
const net = require("net");

const count = Math.max(1, Number(process.argv[2]) || 1);
let ephemeralLow = 32768;
try {
  const first = Number(fs.readFileSync("/proc/sys/net/ipv4/ip_local_port_range", "utf8").trim().split(/\s+/)[0]);
  if (Number.isInteger(first)) ephemeralLow = first;
} catch (error) {
  // not Linux: keep the usual start of the range
}
const low = 10000;
const high = ephemeralLow - 1;

// Listens on the port (0: the kernel's choice) and gives the port it got, or
// null where it is taken.
function tryPort(port) {
  return new Promise((resolve) => {
    const server = net.createServer();
    server.once("error", () => resolve(null));
    server.listen(port, "127.0.0.1", () => {
      const got = server.address().port;
      server.close(() => resolve(got));
    });
  });
}

async function main() {
  const chosen = new Set();
  for (let attempt = 0; chosen.size < count && attempt < 100 * count; ++attempt) {
    const candidate = high > low ? low + Math.floor(Math.random() * (high - low + 1)) : 0;
    if (chosen.has(candidate)) continue;
    const port = await tryPort(candidate);
    if (port !== null && !chosen.has(port)) chosen.add(port);
  }
  if (chosen.size < count) {
    console.error("no free port found on 127.0.0.1");
    process.exit(1);
  }
  console.log([...chosen].join("\n"));
}

main();
