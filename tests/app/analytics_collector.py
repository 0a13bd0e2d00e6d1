#!/usr/bin/python3
"""A test collector for the game's analytics on 127.0.0.1: takes POSTed batches ({"events": [...]}) and appends
each as one JSON line (its list of events) to EVENTS_FILE, flushed at once. Listens on PORT (0: any free port)
and writes the port it took to PORT_FILE. Usage: analytics_collector.py PORT_FILE EVENTS_FILE [PORT]"""
import http.server
import json
import os
import sys


class Collector(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'          # keep-alive, as the game's client expects

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', '0')))
        try:
            events = json.loads(body)['events']
        except (ValueError, KeyError, TypeError):
            self.reply(400)
            return
        with open(sys.argv[2], 'a') as out:
            out.write(json.dumps(events) + '\n')
            out.flush()
            os.fsync(out.fileno())
        self.reply(200)

    def reply(self, status):
        self.send_response(status)
        self.send_header('Content-Length', '2')
        self.end_headers()
        self.wfile.write(b'{}')

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(('127.0.0.1', int(sys.argv[3]) if len(sys.argv) > 3 else 0), Collector)
with open(sys.argv[1] + '.tmp', 'w') as port_file:
    port_file.write(str(server.server_address[1]))
os.replace(sys.argv[1] + '.tmp', sys.argv[1])
server.serve_forever()
