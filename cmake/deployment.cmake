# Deployment settings. The defaults are reserved documentation names (RFC 2606 / RFC 5737):
# real deployments override them with -D on the cmake command line; tests and local runs use
# loopback hosts.
set(LIRMA_BUILTIN_NODES "node1.example.com;node2.example.com;node3.example.com;node4.example.com;node5.example.com;node6.example.com"
  CACHE STRING "The six built-in node hosts (reached as http://<host>:8000 in proxy mode)")
set(LIRMA_WEBSITE_HOST "www.example.org" CACHE STRING "Host of the project web site (terms and privacy pages)")
set(LIRMA_TRACKER_URL "https://tracker.example.org/" CACHE STRING "Address of the tracker dashboard for hosts")
set(LIRMA_EXPLORER_TX_URL "" CACHE STRING
  "A block explorer's page of one transaction, with {hash} where the hash goes; empty: no explorer")

set(_nodes_init "")
foreach(_node IN LISTS LIRMA_BUILTIN_NODES)
  string(APPEND _nodes_init "    std::string_view(\"${_node}\"),\n")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/deployment_settings.h.in
  ${CMAKE_CURRENT_BINARY_DIR}/generated/core/config/deployment_settings.h @ONLY)
